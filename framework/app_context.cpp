#include "framework/app_context.h"

CAppContext& AfxGetAppContext()
{
    // Made on first use, so that it exists before any static application
    // object's code can ask for it.
    static CAppContext context;
    return context;
}
