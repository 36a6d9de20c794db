// What assistive technology reads for the window's controls beyond what Qt gives by itself.
#pragma once

namespace vq {

// Makes 组合框1 (a DropDownList) speak the text of the label tied to it as its name, and its
// current item as its value: Qt's own combo box answers its current item for both. Idempotent.
// The GUI thread, once a QApplication exists.
void InstallAccessibleNames();

}  // namespace vq
