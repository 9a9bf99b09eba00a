# Headers that most files of a target include and that never change with our sources: the
# standard library, Qt's widgets and GoogleTest. Parsing them takes most of a window file's or
# test file's compile time, so the Qt layers and the test programs parse them once per group
# of targets with equal compile flags (target_precompile_headers ... REUSE_FROM) instead of
# once per file. Our own headers stay out of them, so that changing one rebuilds only its
# users. GCC refuses a precompiled header made with a macro that the user does not define
# (-Winvalid-pch warns, and the build allows no warnings), so each group's header is made by
# its target with the fewest definitions.
set(QUILLORY_PCH_STD
  <algorithm> <array> <atomic> <cmath> <cstdint> <cstdlib> <cstring> <filesystem> <fstream>
  <functional> <map> <memory> <optional> <set> <string> <string_view> <thread> <utility>
  <vector>)
set(QUILLORY_PCH_QT
  <QAction> <QApplication> <QCheckBox> <QComboBox> <QDialog> <QDir> <QEvent> <QEventLoop>
  <QFile> <QFileInfo> <QGridLayout> <QImage> <QKeyEvent> <QLabel> <QLineEdit> <QListWidget>
  <QMenu> <QMenuBar> <QMouseEvent> <QPainter> <QPixmap> <QPointer> <QPushButton> <QScreen>
  <QSlider> <QSpinBox> <QString> <QStringList> <QTimer> <QToolButton> <QVBoxLayout> <QWidget>)
