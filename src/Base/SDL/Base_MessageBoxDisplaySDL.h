// Whether a modal box can reach a screen, shared by every box of the engine that sits on SDL.
#pragma once

// True when SDL video runs, or could be started, on a real display: the "offscreen" and "dummy"
// drivers have none. Starts the video subsystem when nothing had; `startedVideo` then tells the
// caller to shut it down again after the box.
bool MessageBox_CanShow(bool& startedVideo);

// Holds SDL video up for the boxes shown during its lifetime and shuts down what it started.
class CMessageBoxDisplay {
public:
    CMessageBoxDisplay();
    ~CMessageBoxDisplay();
    CMessageBoxDisplay(const CMessageBoxDisplay&) = delete;
    CMessageBoxDisplay& operator=(const CMessageBoxDisplay&) = delete;

    bool CanShow() const { return m_canShow; }

private:
    bool m_startedVideo = false;
    bool m_canShow = false;
};
