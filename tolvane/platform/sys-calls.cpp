#include "tolvane/platform/sys-calls.h"

SysCalls& sysCalls()
{
    static SysCalls s_calls;
    return s_calls;
}
