// Whether one of the runner's own dialogs or message boxes is up: the window losing the focus to
// it is no pause of the game. Main thread only.
#pragma once

// Marks a dialog up for its lifetime; scopes nest.
class CDialogUpScope {
public:
    CDialogUpScope();
    ~CDialogUpScope();
    CDialogUpScope(const CDialogUpScope&) = delete;
    CDialogUpScope& operator=(const CDialogUpScope&) = delete;
};

bool Support_IsDialogUp();
