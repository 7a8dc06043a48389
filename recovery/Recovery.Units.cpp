#include "Recovery.Units.h"

#include "Tarnwick.UniQ.h"
#include "XKest.Dlgs.VQY.h"
#include "XKest.Frames.Cmd.h"
#include "XKest.Frames.h"
#include "XKest.Gears.Work.I.h"
#include "XKest.Work.P.AVI.h"
#include "XKest.Work.P.JPG.h"
#include "XKest.Work.P.MOV.h"
#include "XKest.Work.P.MRW.h"
#include "XKest.Work.P.RW2.h"
#include "XKest.Work.P.TIF.h"
#include "XKest.Work.P.h"
#include "XMorel.VCL.Labels.Recovery.h"
#include "XMorel.VCL.Wiz.h"
#include "XShellCtrls.h"

namespace Recovery {

const Rtl::TUnitList& RecoveryUnits() {
  static const Rtl::TUnitList units = {
      {"XMorel.VCL.Labels.Recovery", XMorel::VCL::Labels::InitializeEffectLabels,
       XMorel::VCL::Labels::FinalizeEffectLabels},
      {"XMorel.VCL.Wiz", XMorel::VCL::Wiz::InitializeWiz, XMorel::VCL::Wiz::FinalizeWiz},
      {"XShellCtrls", XShellCtrls::InitializeShellCtrls, XShellCtrls::FinalizeShellCtrls},
      {"XKest.Work.P", XKest::Work::P::InitializeScanFormats, XKest::Work::P::FinalizeScanFormats},
      {"XKest.Work.P.JPG", XKest::Work::P::JPG::InitializeJPG, XKest::Work::P::JPG::FinalizeJPG},
      {"XKest.Work.P.TIF", XKest::Work::P::TIF::InitializeTIF, XKest::Work::P::TIF::FinalizeTIF},
      {"XKest.Work.P.MRW", XKest::Work::P::MRW::InitializeMRW, XKest::Work::P::MRW::FinalizeMRW},
      {"XKest.Work.P.RW2", XKest::Work::P::RW2::InitializeRW2, XKest::Work::P::RW2::FinalizeRW2},
      {"XKest.Work.P.AVI", XKest::Work::P::AVI::InitializeAVI, XKest::Work::P::AVI::FinalizeAVI},
      {"XKest.Work.P.MOV", XKest::Work::P::MOV::InitializeMOV, XKest::Work::P::MOV::FinalizeMOV},
      {"XKest.Gears.Work", nullptr, nullptr},
      {"XKest.Gears.Work.R", nullptr, nullptr},
      {"XKest.Gears.Work.I", nullptr, XKest::Gears::Work::I::FinalizeClusterErrorQuestion},
      {"XKest.Ini", nullptr, nullptr},
      {"XKest.Engine", nullptr, nullptr},
      {"XKest.Frames.Cmd", XKest::Frames::Cmd::InitializeCmdFrames, XKest::Frames::Cmd::FinalizeCmdFrames},
      {"XKest.Frames", XKest::Frames::InitializeKestFrames, XKest::Frames::FinalizeKestFrames},
      {"XKest.Dlgs.VQY", XKest::Dlgs::VQY::InitializeVQYDialogs, XKest::Dlgs::VQY::FinalizeVQYDialogs},
      {"Tarnwick.UniQ", Tarnwick::UniQ::InitializeUniQ, Tarnwick::UniQ::FinalizeUniQ},
  };
  return units;
}

}  // namespace Recovery
