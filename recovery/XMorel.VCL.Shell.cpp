#include "XMorel.VCL.Shell.h"

namespace XMorel::VCL::Shell {

void TXShellTreeView::Construct() {
  ShowHidden = true;
  inherited::Construct();
}

QString TXShellTreeView::SelectedPath() const { return Selected() ? PathOf(Selected()) : QString(); }

void TXShellTreeView::Change(Rtl::TTreeNode* Node) {
  inherited::Change(Node);
  if (Node && OnPathChanged) OnPathChanged(this, PathOf(Node));
}

RTL_CLASS_IMPL(TXShellTreeView, .Property("OnPathChanged", &TXShellTreeView::OnPathChanged))

}  // namespace XMorel::VCL::Shell
