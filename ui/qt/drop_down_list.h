// A drop-down list (组合框1 on Qt) whose dropped list stays within the height the
// box is created with, below the box, and scrolls for the rest.
#pragma once

#include <QComboBox>

namespace vq {

class DropDownList : public QComboBox {
 public:
  // `dropped_extent`: how far below the box's top edge the dropped list may reach, in pixels.
  // The window's thread; the parent owns the box.
  DropDownList(int dropped_extent, QWidget* parent);

  void showPopup() override;

 private:
  int dropped_extent_;
};

}  // namespace vq
