// The yardstick for start-up time and memory: the least a Qt 6 program with a
// main window, a menu and a status bar costs on this machine.
#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>
#include <QStatusBar>

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QMainWindow window;
  window.setWindowTitle("Bare window");
  QMenu* menu = window.menuBar()->addMenu("Game");
  menu->addAction("New");
  menu->addSeparator();
  menu->addAction("Exit");
  window.menuBar()->addAction("Reference");
  window.setCentralWidget(new QLabel("Bare window"));
  window.statusBar()->showMessage("status");
  window.setFixedSize(541, 310);
  window.show();
  return QApplication::exec();
}
