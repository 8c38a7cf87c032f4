/*
 * Keeps the process-wide table of replaceable system calls and supplies its default reader for the
 * mount table text.
 */
#include "tolvane/platform/sys-calls.h"

#include "tolvane/platform/file-io.h"

SysCalls& sysCalls()
{
    static SysCalls s_calls;
    return s_calls;
}

bool SysCalls::readMountInfo(std::string* text)
{
    std::optional<std::string> read = fileReadAll("/proc/self/mountinfo");
    if (!read)
        return false;
    *text = std::move(*read);
    return true;
}
