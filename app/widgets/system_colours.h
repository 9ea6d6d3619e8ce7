#pragma once

#include <QColor>

namespace tarvol {

// The system colours that both windows' layouts name and leave to the
// platform: one set for every control, those of the classic Windows scheme,
// never the style's palette (which differs from style to style).
inline const QColor kBtnFace{0xF0, 0xF0, 0xF0};
inline const QColor kBtnShadow{0x80, 0x80, 0x80};
inline const QColor kBtnHighlight{0xFF, 0xFF, 0xFF};
inline const QColor kHighlightText{0xFF, 0xFF, 0xFF};
inline const QColor kWindowText{0x00, 0x00, 0x00};
inline const QColor kInfoBk{0xFF, 0xFF, 0xE1};  // tooltip background

}  // namespace tarvol
