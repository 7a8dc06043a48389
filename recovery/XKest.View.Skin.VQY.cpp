#include "XKest.View.Skin.VQY.h"

namespace XKest::View::Skin::VQY {

RTL_CLASS_IMPL(TXVQYSkinData)

}  // namespace XKest::View::Skin::VQY
