#pragma once

#include <windows.h>

namespace win32 {

// What a system error code says went wrong with a file. This is the one
// reading of the codes: the framework and the command line each word these
// kinds in their own terms, and need not know each other.
enum class FileError {
    Other,             // any other code, success and unknown ones included
    FileNotFound,      // the folder is there, the file is not
    PathNotFound,      // a folder on the way is missing, or a name cannot be one
    BadPath,           // a path of a wrong form, on no drive, or a file named as a folder
    NetPathNotFound,   // no such network share or server
    LinkLoop,          // a chain of symbolic links that does not end
    TooManyOpenFiles,  // the process has no handle left
    AccessDenied,      // the system refused us the file
    WriteProtected,    // the medium takes no writes
    InvalidHandle,     // the handle is no open file
    CurrentDirectory,  // a current folder cannot be removed
    CannotMake,        // the folder takes no new file
    BadSeek,           // a position outside the file
    HardwareError,     // the device failed: a bad sector, not ready
    SharingViolation,  // another handle holds the file without sharing
    LockViolation,     // another process has locked the part asked for
    DiskFull,          // no room left
    EndOfFile,         // a read past the end
};

FileError FileErrorOf(DWORD code);

}  // namespace win32
