#include "Calendar.Units.h"

#include "XDesign.h"
#include "XDesignCtrls.h"
#include "XDesignDef.h"
#include "XDesignFiler.h"
#include "XEditorFormatFrD.h"
#include "XEditorFrD.h"
#include "XVData.Filer.h"
#include "XVHolidayFrD.h"
#include "XVHolidaysFrD.h"
#include "XVRHourlyFr.h"
#include "XVJournalEditorFrD.h"
#include "XVQNoteEditorFrD.h"
#include "XVSimpleJournalFrD.h"
#include "XVTreeFrD.h"

namespace Calendar {

const Rtl::TUnitList& CalendarUnits() {
  static const Rtl::TUnitList units = {
      {"XVData.Filer", XVData::Filer::InitializeFiler, XVData::Filer::FinalizeFiler},
      {"XDesign", XDesign::InitializeDesign, XDesign::FinalizeDesign},
      {"XDesignDef", XDesignDef::InitializeDesignDef, XDesignDef::FinalizeDesignDef},
      {"XDesignFiler", XDesignFiler::InitializeDesignFiler, XDesignFiler::FinalizeDesignFiler},
      {"XDesignCtrls", XDesignCtrls::InitializeDesignCtrls, XDesignCtrls::FinalizeDesignCtrls},
      {"XVTreeFrD", XVTreeFrD::InitializeTreeFr, XVTreeFrD::FinalizeTreeFr},
      {"XEditorFrD", XEditorFrD::InitializeEditorFr, XEditorFrD::FinalizeEditorFr},
      {"XEditorFormatFrD", XEditorFormatFrD::InitializeEditorFormatFr, XEditorFormatFrD::FinalizeEditorFormatFr},
      {"XVJournalEditorFrD", XVJournalEditorFrD::InitializeJournalEditorFr, XVJournalEditorFrD::FinalizeJournalEditorFr},
      {"XVSimpleJournalFrD", XVSimpleJournalFrD::InitializeSimpleJournalFr, XVSimpleJournalFrD::FinalizeSimpleJournalFr},
      {"XVQNoteEditorFrD", XVQNoteEditorFrD::InitializeQNoteEditorFr, XVQNoteEditorFrD::FinalizeQNoteEditorFr},
      {"XVRHourlyFr", XVRHourlyFr::InitializeRuleFrames, XVRHourlyFr::FinalizeRuleFrames},
      {"XVHolidayFrD", XVHolidayFrD::InitializeHolidayFr, XVHolidayFrD::FinalizeHolidayFr},
      {"XVHolidaysFrD", XVHolidaysFrD::InitializeHolidaysFr, XVHolidaysFrD::FinalizeHolidaysFr},
  };
  return units;
}

}  // namespace Calendar
