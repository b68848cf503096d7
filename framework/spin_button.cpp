#include "framework/spin_button.h"

#include <commctrl.h>

void CSpinButtonCtrl::SetRange(short lower, short upper) const
{
    // UDM_SETRANGE takes the maximum in the low word, the minimum in the high.
    SendMessageW(m_hWnd, UDM_SETRANGE, 0,
                 MAKELPARAM(static_cast<WORD>(upper), static_cast<WORD>(lower)));
}
