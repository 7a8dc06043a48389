// A small stored page written by hand in the programs' page text: a background, a border
// item with an empty gradient, a month item with three default names and a text item with
// a nested font.
#pragma once

#include "Rtl.ObjectText.h"

#include <QByteArray>

namespace StoredPageFixture {

// Lines end with CR LF, as stored pages do.
inline QByteArray WithCrLf(const char* Text) { return QByteArray(Text).replace("\n", "\r\n"); }

inline QByteArray PageText() {
  return WithCrLf(R"(object TXStoredPage
  Page.Units = muPixels
  Page.DPI = 0
  Page.PrintDPI = 0
  Page.Width = 640
  Page.Height = 480
  Page.LeftMargin = 10
  Page.TopMargin = 20
  Page.RightMargin = 30
  Page.BottomMargin = 40
  Page.BgColor = clWhite
  Page.Thn.Compressed = False
  Page.Thn.Width = 0
  Page.Thn.Height = 0
  Page.Items = <
    item
      ObjClassName = 'TXDBgItem'
      Obj.Width = 640
      Obj.Height = 480
      Obj.BgColor = 16744448
      Obj.BgGradient = <>
      Obj.ImagePosition = ipColorOnly
    end
    item
      ObjClassName = 'TXDBorderItem'
      Obj.Width = 200
      Obj.Height = 100
      Obj.Left = 16
      Obj.Top = 24
      Obj.Alpha = 200
      Obj.BorderStyle = bsFlat
      Obj.BgColor = clNone
      Obj.BgGradient = <>
      Obj.BorderColor = 255
      Obj.BorderWidth = 3
    end
    item
      ObjClassName = 'TXDMonthItem'
      Obj.DefaultName = 'DefaultMonth'#13#10'DefaultCalendar'#13#10'DefaultSchedule'#13#10
      Obj.Width = 300
      Obj.Height = 200
      Obj.Left = 300
      Obj.Top = 250
      Obj.Month = 7
      Obj.Year = 2013
    end
    item
      ObjClassName = 'TXDTextItem'
      Obj.Width = 240
      Obj.Height = 40
      Obj.Left = 40
      Obj.Top = 180
      Obj.Font.Color = clBlack
      Obj.Font.Height = -21
      Obj.Font.Name = 'DejaVu Sans'
      Obj.Font.Style = [fsBold]
      Obj.Text = 'July'
    end>
end
)");
}

// The same page in the binary component form.
inline QByteArray PageBinary() { return Rtl::ObjectTextToBinary(PageText()); }

}  // namespace StoredPageFixture
