// The engine on Linux: dresses the running Qt application (palette, style sheet, font and a
// painted window background). Without a QApplication, or off its thread, it does nothing.
#include <algorithm>

#include <QAbstractItemView>
#include <QApplication>
#include <QColor>
#include <QEvent>
#include <QFont>
#include <QHash>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPalette>
#include <QPixmap>
#include <QStyle>
#include <QStyleFactory>
#include <QThread>
#include <QWidget>

#include "skin/engine/skin_attach.h"
#include "skin/engine/skin_reader.h"

namespace {

using vq::skin::Colour;
using vq::skin::Gradient;
using vq::skin::Pattern;
using vq::skin::Skin;

QColor ToQColor(Colour c) {
  return QColor(c.red, c.green, c.blue, c.alpha);
}

// Alpha goes out as 0 to 255, e.g. opaque mid grey reads "rgba(128,128,128,255)".
QString Css(Colour c) {
  return QStringLiteral("rgba(%1,%2,%3,%4)").arg(c.red).arg(c.green).arg(c.blue).arg(c.alpha);
}

// A vertical gradient over the styled box: y1:0 to y2:1 runs from its top edge to its bottom edge.
QString CssGradient(const Gradient& g) {
  return QStringLiteral("qlineargradient(x1:0,y1:0,x2:0,y2:1,stop:0 %1,stop:1 %2)")
      .arg(Css(g.top), Css(g.bottom));
}

// One colour standing for a gradient where only one fits, such as palette roles: the top at alpha
// 128 blended with the bottom.
Colour Middle(const Gradient& g) {
  Colour half = g.top;
  half.alpha = 128;
  return vq::skin::Blend(half, g.bottom);
}

// Draws the computed picture of the skin over a window's background.
void PaintPattern(QPainter& painter, const Skin& skin, QSize size) {
  // No pattern, or one in a fully transparent colour, leaves the gradient alone.
  if (skin.pattern == Pattern::kNone || skin.pattern_colour.alpha == 0) return;
  const int step = skin.pattern_spacing;
  painter.setPen(QPen(ToQColor(skin.pattern_colour), 1));
  painter.setBrush(ToQColor(skin.pattern_colour));
  switch (skin.pattern) {
    case Pattern::kStripes:
      // Lines run at 45 degrees from bottom-left to top-right; starting at minus the height lets
      // lines that begin left of the window still cross its lower-left part. At 100 by 50 with
      // step 10, x runs from -50 to 90 and each line goes from (x,50) to (x+50,0).
      for (int x = -size.height(); x < size.width(); x += step) {
        painter.drawLine(x, size.height(), x + size.height(), 0);
      }
      break;
    case Pattern::kDots:
      painter.setPen(Qt::NoPen);
      for (int y = step / 2; y < size.height(); y += step) {
        // Rows lie a step apart from half a step down, every second one shifted half a step: with
        // step 10 the row at y 5 starts at x 0 and the row at y 15 at x 5.
        for (int x = ((y / step) % 2) * step / 2; x < size.width(); x += step) {
          painter.drawEllipse(QPointF(x, y), 1.2, 1.2);
        }
      }
      break;
    case Pattern::kGrid:
      for (int x = 0; x < size.width(); x += step) painter.drawLine(x, 0, x, size.height());
      for (int y = 0; y < size.height(); y += step) painter.drawLine(0, y, size.width(), y);
      break;
    case Pattern::kWaves: {
      painter.setBrush(Qt::NoBrush);
      painter.setRenderHint(QPainter::Antialiasing);
      // One wave per row, running a step past the bottom so the lowest wave, centred below the
      // edge, still shows its crests.
      for (int y = step; y < size.height() + step; y += step) {
        QPainterPath wave(QPointF(0, y));
        for (int x = 0; x < size.width(); x += 4 * step) {
          // Each pass adds two S-shaped curves of two steps each, control points half a step above
          // and below the line, so one period spans four steps.
          wave.cubicTo(x + step, y - step / 2.0, x + step, y + step / 2.0, x + 2 * step, y);
          wave.cubicTo(x + 3 * step, y - step / 2.0, x + 3 * step, y + step / 2.0, x + 4 * step, y);
        }
        painter.drawPath(wave);
      }
      break;
    }
    case Pattern::kNone:
      break;
  }
}

QPixmap WindowBackground(const Skin& skin, QSize size) {
  QPixmap picture(size);
  QPainter painter(&picture);
  QLinearGradient gradient(0, 0, 0, size.height());
  gradient.setColorAt(0, ToQColor(skin.window.top));
  gradient.setColorAt(1, ToQColor(skin.window.bottom));
  painter.fillRect(QRect(QPoint(0, 0), size), gradient);
  PaintPattern(painter, skin, size);
  return picture;
}

// Paints the skin's background under every top-level window and turns on alternating rows in
// item views. Owned by the application; replaced when another skin is attached.
class SkinPainter : public QObject {
 public:
  // Keeps its own copy of the skin; the object name lets a later attach find and delete this
  // painter.
  SkinPainter(const Skin& skin, QObject* parent) : QObject(parent), skin_(skin) {
    setObjectName(QStringLiteral("vq-skin-painter"));
  }

  // Installed on the application, it sees events of every object and always returns false, so each
  // widget still handles the event itself. On a paint event the background goes down first and the
  // window's own painting follows over it.
  bool eventFilter(QObject* watched, QEvent* event) override {
    auto* widget = qobject_cast<QWidget*>(watched);
    if (widget == nullptr) return false;
    if (event->type() == QEvent::Paint && widget->isWindow() && IsPlainWindow(widget)) {
      QPainter painter(widget);
      painter.drawPixmap(0, 0, Background(widget->size()));
    } else if (event->type() == QEvent::Polish) {
      if (auto* view = qobject_cast<QAbstractItemView*>(widget);
          view != nullptr && skin_.list_alternate != skin_.list) {
        view->setAlternatingRowColors(true);
      }
    }
    return false;
  }

  // Widgets polished before the filter was installed never pass the Polish branch, so they get the
  // same treatment here; update() repaints them with the new skin.
  void Refresh(const QList<QWidget*>& widgets) {
    for (QWidget* widget : widgets) {
      if (auto* view = qobject_cast<QAbstractItemView*>(widget);
          view != nullptr && skin_.list_alternate != skin_.list) {
        view->setAlternatingRowColors(true);
      }
      widget->update();
    }
  }

 private:
  // Menus, tool tips and pop-up lists keep their own look.
  static bool IsPlainWindow(const QWidget* widget) {
    const Qt::WindowType type = widget->windowType();
    return type == Qt::Window || type == Qt::Dialog;
  }

  const QPixmap& Background(QSize size) {
    // Width in the high 32 bits and height in the low, e.g. 800 by 600 gives (800 << 32) | 600.
    const quint64 key = (quint64(quint32(size.width())) << 32) | quint32(size.height());
    auto found = backgrounds_.find(key);
    if (found == backgrounds_.end()) {
      // A few sizes at a time: a window being resized would otherwise leave one per step.
      if (backgrounds_.size() >= kKeptBackgrounds) backgrounds_.clear();
      found = backgrounds_.insert(key, WindowBackground(skin_, size));
    }
    return *found;
  }

  static constexpr qsizetype kKeptBackgrounds = 8;

  Skin skin_;
  QHash<quint64, QPixmap> backgrounds_;
};

QPalette SkinPalette(const Skin& skin) {
  // Active and Inactive get the same colours, so a window keeps its look when it loses focus.
  QPalette palette;
  const QColor window = ToQColor(Middle(skin.window));
  const QColor button = ToQColor(Middle(skin.button));
  const auto set_both = [&](QPalette::ColorRole role, const QColor& colour) {
    palette.setColor(QPalette::Active, role, colour);
    palette.setColor(QPalette::Inactive, role, colour);
  };
  set_both(QPalette::Window, window);
  set_both(QPalette::WindowText, ToQColor(skin.window_text));
  set_both(QPalette::Base, ToQColor(skin.field));
  set_both(QPalette::AlternateBase, ToQColor(skin.list_alternate));
  set_both(QPalette::Text, ToQColor(skin.field_text));
  set_both(QPalette::Button, button);
  set_both(QPalette::ButtonText, ToQColor(skin.button_text));
  set_both(QPalette::Highlight, ToQColor(skin.selection));
  set_both(QPalette::HighlightedText, ToQColor(skin.selection_text));
  set_both(QPalette::ToolTipBase, ToQColor(skin.field));
  set_both(QPalette::ToolTipText, ToQColor(skin.field_text));
  // The bevel roles come from the button colour: lighter(150) is 1.5 times as bright, darker(220)
  // far darker, for the style's shading.
  set_both(QPalette::Light, button.lighter(150));
  set_both(QPalette::Midlight, button.lighter(125));
  set_both(QPalette::Mid, button.darker(130));
  set_both(QPalette::Dark, button.darker(160));
  set_both(QPalette::Shadow, button.darker(220));
  set_both(QPalette::PlaceholderText, ToQColor(skin.field_border));
  // Disabled widgets keep their backgrounds and show text in the field border colour, the same as
  // placeholder text.
  for (QPalette::ColorRole role : {QPalette::Window, QPalette::Base, QPalette::Button}) {
    palette.setColor(QPalette::Disabled, role, palette.color(QPalette::Active, role));
  }
  for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) {
    palette.setColor(QPalette::Disabled, role, ToQColor(skin.field_border));
  }
  return palette;
}

QString SkinStyleSheet(const Skin& skin) {
  const QString radius = QString::number(skin.radius);
  QString sheet;
  // Labels are transparent so the painted window background shows through them.
  sheet += QStringLiteral("QLabel{color:%1;background:transparent;}").arg(Css(skin.window_text));
  sheet +=
      QStringLiteral(
          "QPushButton{color:%1;background:%2;border:1px solid %3;border-radius:%4px;"
          "padding:2px 8px;}"
          "QPushButton:hover{background:%5;}"
          "QPushButton:pressed{background:%6;}"
          "QPushButton:focus{border-color:%7;}")
          .arg(Css(skin.button_text), CssGradient(skin.button), Css(skin.button_border), radius,
               CssGradient(skin.button_hover), CssGradient(skin.button_pressed), Css(skin.focus));
  // %3 appears twice, so the drop-down's left border matches the field border.
  sheet += QStringLiteral(
               "QLineEdit,QComboBox{color:%1;background:%2;border:1px solid %3;"
               "border-radius:%4px;padding:0px 2px;selection-background-color:%5;"
               "selection-color:%6;}"
               "QLineEdit:focus,QComboBox:focus{border-color:%7;}"
               "QComboBox::drop-down{subcontrol-origin:padding;subcontrol-position:top right;"
               "width:16px;border-left:1px solid %3;background:%8;}")
               .arg(Css(skin.field_text), Css(skin.field), Css(skin.field_border), radius,
                    Css(skin.selection), Css(skin.selection_text), Css(skin.focus),
                    CssGradient(skin.button));
  // The drop-down arrow is the top border of an empty box, its ends slanted into a triangle:
  // a style sheet takes pictures only from files. Qt slants an end only where the side border
  // has some colour, so the sides get the faintest there is.
  sheet += QStringLiteral(
               "QComboBox::down-arrow{image:none;width:0px;height:0px;border-style:solid;"
               "border-width:4px 3px 0px 3px;"
               "border-color:%1 #01000000 transparent #01000000;}")
               .arg(Css(skin.button_text));
  // Item views take the list colours; alternate-background-color applies where SkinPainter turned
  // alternating rows on.
  sheet += QStringLiteral(
               "QAbstractItemView{color:%1;background:%2;alternate-background-color:%3;"
               "border:1px solid %4;selection-background-color:%5;selection-color:%6;}")
               .arg(Css(skin.list_text), Css(skin.list), Css(skin.list_alternate),
                    Css(skin.field_border), Css(skin.selection), Css(skin.selection_text));
  sheet += QStringLiteral(
               "QHeaderView{background:%1;}"
               "QHeaderView::section{color:%2;background:%1;border:none;"
               "border-right:1px solid %3;border-bottom:1px solid %3;padding:2px 4px;}")
               .arg(CssGradient(skin.header), Css(skin.header_text), Css(skin.header_border));
  return sheet;
}

void AttachToApplication(QApplication& application, const Skin& skin) {
  // One predictable base under the style sheet, whatever the desktop's own style is.
  if (QStyle* base = QStyleFactory::create(QStringLiteral("Fusion"))) application.setStyle(base);
  QApplication::setPalette(SkinPalette(skin));
  // The application font changes only when the skin names a family or a positive size, and each
  // part changes on its own.
  if (!skin.font_family.empty() || skin.font_points > 0) {
    QFont font = QApplication::font();
    if (!skin.font_family.empty()) {
      // The CJK faces behind the skin's face keep Chinese text legible whatever the face holds.
      font.setFamilies({QString::fromLatin1(skin.font_family.c_str()),
                        QStringLiteral("WenQuanYi Micro Hei"), QStringLiteral("Noto Sans CJK SC")});
    }
    if (skin.font_points > 0) font.setPointSize(skin.font_points);
    QApplication::setFont(font);
  }
  // Parented to the application, which deletes it unless a later attach does so first.
  auto* painter = new SkinPainter(skin, &application);
  application.setStyleSheet(SkinStyleSheet(skin));
  // A skin attached before leaves its painter behind: only the newest one paints.
  for (QObject* old : application.findChildren<QObject*>(QStringLiteral("vq-skin-painter"),
                                                         Qt::FindDirectChildrenOnly)) {
    // Deleting an old painter also removes it as an event filter, so it paints no more.
    if (old != painter) delete old;
  }
  application.installEventFilter(painter);
  // Widgets that already exist get alternating rows and a repaint now.
  painter->Refresh(QApplication::allWidgets());
}

}  // namespace

namespace vq::skin {

// Returns false with no QApplication (a bare QCoreApplication casts to null) or on a thread other
// than the application's, since widgets may only be touched there.
bool AttachToProgram(const Skin& skin) {
  auto* application = qobject_cast<QApplication*>(QCoreApplication::instance());
  if (application == nullptr || QThread::currentThread() != application->thread()) return false;
  AttachToApplication(*application, skin);
  return true;
}

}  // namespace vq::skin
