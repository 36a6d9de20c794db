// Controls that draw their selection only while they have the focus.
#pragma once

#include <QAbstractItemView>
#include <QWidget>

namespace vq {

// Makes the selection's colours without focus those of the control's plain text, so a selection
// shows only while the control has the focus. The window's thread.
void HideSelectionWithoutFocus(QWidget* control);

// Draws the selected rows of `view` exactly as unselected ones while it has no focus, whatever
// the style and any style sheet make of the selection colours (alternate rows included). Also
// hides the selection by colours, as above. The window's thread; the view owns what this adds.
void HideRowSelectionWithoutFocus(QAbstractItemView* view);

}  // namespace vq
