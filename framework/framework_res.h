// String identifiers of the framework's own texts, shared by the framework's
// code and framework/framework.rc. A program's .rc includes that file, so
// these ids are taken: a program's own strings stay below 0xE000.
#pragma once

#define IDS_FW_POSITIVE_INTEGER 0xE800
#define IDS_FW_UNEXPECTED_ERROR 0xE801
#define IDS_FW_HELP_FILE_NOT_FOUND 0xE802
#define IDS_FW_DIALOG_NOT_CREATED 0xE803

// One text per CFileException::Cause.
#define IDS_FW_FILE_NONE 0xE810
#define IDS_FW_FILE_GENERIC 0xE811
#define IDS_FW_FILE_NOT_FOUND 0xE812
#define IDS_FW_FILE_BAD_PATH 0xE813
#define IDS_FW_FILE_TOO_MANY_OPEN 0xE814
#define IDS_FW_FILE_ACCESS_DENIED 0xE815
#define IDS_FW_FILE_INVALID_FILE 0xE816
#define IDS_FW_FILE_REMOVE_CURRENT_DIR 0xE817
#define IDS_FW_FILE_DIRECTORY_FULL 0xE818
#define IDS_FW_FILE_BAD_SEEK 0xE819
#define IDS_FW_FILE_HARD_IO 0xE81A
#define IDS_FW_FILE_SHARING_VIOLATION 0xE81B
#define IDS_FW_FILE_LOCK_VIOLATION 0xE81C
#define IDS_FW_FILE_DISK_FULL 0xE81D
#define IDS_FW_FILE_END_OF_FILE 0xE81E
