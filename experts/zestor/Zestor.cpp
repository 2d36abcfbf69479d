// libzestor.so: the expert library's one export. No exception leaves the library.
#include "experts/Experts.h"

#include "vcl/LibraryEdge.h"

// extern "C" with default visibility exports the entry unmangled as INITEXPERT0016, the only
// symbol the library test expects to find.
extern "C" __attribute__((visibility("default"))) bool INITEXPERT0016(host::TIToolServices* toolServices,
                                                                      host::TExpertRegisterProc registerProc,
                                                                      host::TExpertTerminateProc* terminate) {
    // InitExpert runs inside vcl::Guarded, which is given false as the fallback result and
    // ReportExpertException as the reporter for a throw.
    return vcl::Guarded([&] { return experts::InitExpert(toolServices, registerProc, terminate); }, false,
                        experts::ReportExpertException);
}
