// Resource and control identifiers, shared by the .rc and the C++ code.
#pragma once

#define IDR_MAINFRAME 128
#define IDB_BANNER 130
#define IDD_ABOUTBOX 100
#define IDD_TARVOLIN_DIALOG 102
#define IDS_ABOUTBOX 101
// The dialog's messages for a refused request ("%1" and "%2": limits).
#define IDS_LENGTH_OUT_OF_RANGE 110
#define IDS_SYMBOL_NEEDS_TWO_CHARACTERS 111
#define IDS_INVALID_SETTINGS 112
#define IDS_RANDOM_SOURCE_FAILED 113
#define IDS_LENGTH_NOT_STORABLE 114
// The password export's texts ("%1": the file's path).
#define IDS_CANNOT_CREATE_FILE 115
#define IDS_PASSWORD_FILE_FILTER 116
#define IDS_PASSWORD_SAVED 117
#define IDM_ABOUTBOX 0x0010

#define IDC_CREATE 1001
#define IDC_LENGTH 1002
#define IDC_LENGTH_SPIN 1003
#define IDC_PASSWORD 1004
#define IDC_UPPER_ONLY 1005
#define IDC_LOWER_ONLY 1006
#define IDC_BOTH_CASES 1007
#define IDC_NO_SYMBOLS 1008
#define IDC_NEED_SYMBOL 1009
#define IDC_SAVE_SETTINGS 1010
#define IDC_ALL_SYMBOLS 1012
#define IDC_SAVE_PASSWORD 1013
#define IDC_DESCRIPTION 1014
