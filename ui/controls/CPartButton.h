// A part button of the toolbar: the part's number on one of three images —
// not selected, selected, or MIDI activity on the part's channel since the
// last refresh. The images are SVG, drawn at the screen's density.
#pragma once

#include <QAbstractButton>
#include <array>

class QSvgRenderer;

namespace zendari {

enum class PartImage { notSelected, selected, activity };

class CPartButton final : public QAbstractButton {
public:
    CPartButton(int part, QWidget* parent = nullptr);

    PartImage Image() const { return image_; }
    // The image's number in the toolbar strip: part + 11, + 23 or + 36.
    int ImageNumber() const;
    void SetImage(PartImage image);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int part_;
    PartImage image_ = PartImage::notSelected;
    std::array<QSvgRenderer*, 3> images_{};  // by PartImage
};

}  // namespace zendari
