/*
 * The constructor tries the environment's locale, then "C"; the destructor frees whichever was
 * made and skips a null handle.
 */
#include "Support/Support_Locale.h"

CLocaleObject::CLocaleObject(int categoryMask) : m_locale(newlocale(categoryMask, "", static_cast<locale_t>(nullptr)))
{
    if (m_locale == static_cast<locale_t>(nullptr))
        m_locale = newlocale(categoryMask, "C", static_cast<locale_t>(nullptr));
}

CLocaleObject::~CLocaleObject()
{
    if (m_locale != static_cast<locale_t>(nullptr))
        freelocale(m_locale);
}
