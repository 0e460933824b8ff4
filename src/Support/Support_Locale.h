// A locale object of the user's settings for the categories of a mask, made once and used through
// the _l calls, so the process-wide locale (which other threads read while formatting numbers)
// never changes. The "C" rules when the user's locale cannot be made.
#pragma once

#include <locale.h>

class CLocaleObject {
public:
    explicit CLocaleObject(int categoryMask);
    ~CLocaleObject();
    CLocaleObject(const CLocaleObject&) = delete;
    CLocaleObject& operator=(const CLocaleObject&) = delete;

    // The locale; (locale_t)0 only when not even the "C" one could be made.
    locale_t Get() const { return m_locale; }
    bool IsValid() const { return m_locale != static_cast<locale_t>(nullptr); }

private:
    locale_t m_locale;
};
