/*
 * Maps a Win32 error code to a FileError kind by a linear search of a fixed table. Several codes
 * share one kind; the three hardware codes, for instance, all become HardwareError. Any code not
 * listed yields FileError::Other.
 */
#include "win32/file_error.h"

namespace win32 {

namespace {

struct CodeError {
    DWORD code;
    FileError error;
};

// Each code appears once, so entry order does not change a result; a code added twice would map by
// its first entry.
constexpr CodeError kCodeErrors[] = {
    {ERROR_FILE_NOT_FOUND, FileError::FileNotFound},
    {ERROR_PATH_NOT_FOUND, FileError::PathNotFound},
    {ERROR_INVALID_NAME, FileError::PathNotFound},
    {ERROR_BAD_PATHNAME, FileError::BadPath},
    {ERROR_INVALID_DRIVE, FileError::BadPath},
    {ERROR_DIRECTORY, FileError::BadPath},
    {ERROR_BAD_NETPATH, FileError::NetPathNotFound},
    {ERROR_CANT_RESOLVE_FILENAME, FileError::LinkLoop},
    {ERROR_TOO_MANY_OPEN_FILES, FileError::TooManyOpenFiles},
    {ERROR_ACCESS_DENIED, FileError::AccessDenied},
    {ERROR_WRITE_PROTECT, FileError::WriteProtected},
    {ERROR_INVALID_HANDLE, FileError::InvalidHandle},
    {ERROR_CURRENT_DIRECTORY, FileError::CurrentDirectory},
    {ERROR_CANNOT_MAKE, FileError::CannotMake},
    {ERROR_SEEK, FileError::BadSeek},
    {ERROR_NEGATIVE_SEEK, FileError::BadSeek},
    {ERROR_CRC, FileError::HardwareError},
    {ERROR_GEN_FAILURE, FileError::HardwareError},
    {ERROR_NOT_READY, FileError::HardwareError},
    {ERROR_SHARING_VIOLATION, FileError::SharingViolation},
    {ERROR_LOCK_VIOLATION, FileError::LockViolation},
    {ERROR_DISK_FULL, FileError::DiskFull},
    {ERROR_HANDLE_DISK_FULL, FileError::DiskFull},
    {ERROR_HANDLE_EOF, FileError::EndOfFile},
};

}  // namespace

FileError FileErrorOf(DWORD code)
{
    for (const CodeError& entry : kCodeErrors) {
        if (entry.code == code) {
            return entry.error;
        }
    }
    // Reached for ERROR_SUCCESS and for any code outside the table, such as
    // ERROR_NOT_ENOUGH_MEMORY.
    return FileError::Other;
}

}  // namespace win32
