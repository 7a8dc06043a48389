#include "NetTestSupport.h"

namespace NetTest {

RTL_CLASS_IMPL(TRecorder)

}  // namespace NetTest
