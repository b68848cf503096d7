/*
 * Builds the about dialog from its IDD_ABOUTBOX template resource.
 */
#include "ui/about_dlg.h"

#include "resources/resource.h"

CAboutDlg::CAboutDlg() : CDialog(IDD_ABOUTBOX) {}
