/*
 * Returns the running module's path with only its directory part kept.
 */
#include "persistence/program_directory.h"

#include "framework/module_path.h"

std::wstring GetProgramDirectory()
{
    return PathDirectory(GetModulePath());
}
