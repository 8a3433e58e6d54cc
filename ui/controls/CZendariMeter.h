// A level meter: the image control that shows one of the 24 meter images,
// 0 full to 23 empty, drawn as a segmented vertical bar.
#pragma once

#include <QWidget>

namespace zendari {

class CZendariMeter final : public QWidget {
public:
    explicit CZendariMeter(QWidget* parent = nullptr);

    int Image() const { return image_; }
    void SetImage(int image);  // kept to 0..23
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int image_;
};

}  // namespace zendari
