// The "8D Parameter" dialog (184): the names of the parameters assigned to
// one axis, in entry order, under the title "8D Parameter 1 X" .. "8D
// Parameter 4 Y". User-interface thread.
#pragma once

#include <QDialog>
#include <string>
#include <vector>

class QListWidget;

namespace zendari {

class CMorphParameterDialog final : public QDialog {
public:
    CMorphParameterDialog(int axis, const std::vector<std::string>& names,
                          QWidget* parent = nullptr);

    QStringList Names() const;

private:
    QListWidget* list_;
};

}  // namespace zendari
