#pragma once

#include <windows.h>

#include "framework/wnd.h"

class CDataExchange;
enum class DataDirection;

// A modal dialog built from a dialog template resource.
class CDialog : public CWnd {
public:
    explicit CDialog(UINT idTemplate, CWnd* parent = nullptr)
        : m_nIDTemplate(idTemplate), m_pParent(parent)
    {
    }
    CDialog(const CDialog&) = delete;
    CDialog& operator=(const CDialog&) = delete;

    // Runs the dialog until EndDialog; returns its result, or -1 when it could
    // not be created, which a message box then has said (so -1 is no result
    // for EndDialog). With no parent, the application's main window owns it.
    INT_PTR DoModal();

    // Runs the data exchange: fields to controls, or controls to fields with
    // validation. A failed read-back changes no field and returns false.
    bool UpdateData(bool saveAndValidate = true);
    // The exchange in any direction; false when a read-back failed.
    bool UpdateData(DataDirection direction);

    // Moves the focus to a control as the Tab key would, with all of its text
    // selected.
    void GotoDlgCtrl(int id) const;

    void EndDialog(INT_PTR result) { ::EndDialog(m_hWnd, result); }

protected:
    // Overridables.
    // Called once the controls exist; the base shows the fields. Returning
    // TRUE lets the dialog manager focus the first tab stop.
    virtual BOOL OnInitDialog();
    // Called for IDOK (the default button, Enter): reads back, closes when valid.
    virtual void OnOK();
    // Called for IDCANCEL (Esc, the close box): closes without reading back.
    virtual void OnCancel();
    // Called by UpdateData: one DDX_ call per bound control, in binding order.
    virtual void DoDataExchange(CDataExchange& dx);
    // Called for every message after WM_INITDIALOG: a derived dialog searches
    // its message map here. Returns false when it has no entry.
    virtual bool OnMapMessage(UINT message, WPARAM wParam, LPARAM lParam, INT_PTR& result);

    // From a mapped handler: let the system's default processing run as well.
    void Default() { m_bDefaultRequested = true; }

private:
    static INT_PTR CALLBACK DialogProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);
    INT_PTR HandleMessage(UINT message, WPARAM wParam, LPARAM lParam);

    UINT m_nIDTemplate;
    CWnd* m_pParent;
    bool m_bDefaultRequested = false;
};
