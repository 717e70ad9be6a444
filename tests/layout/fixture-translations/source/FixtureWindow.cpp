// Read by lupdate only, never built: one desktop text and one core text.
#include <QWidget>

#include "core/game/Texts.h"

class FixtureWindow : public QWidget {
    Q_OBJECT
public:
    FixtureWindow() {
        setWindowTitle(tr("新窗口"));
        setToolTip(QString::fromStdString(veltrix::Translated("Fixture", "新标题")));
    }
};
