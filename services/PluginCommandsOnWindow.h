#pragma once
// Carries out the plug-ins' FromPlugin commands on the main window's
// controls: the window's side of services/PluginCommands.h, reaching the
// window through its pages, never through a method of its own.
#include "services/PluginCommands.h"

#include <QObject>

namespace pelm {

class TForm1;

// Lives as a child of the window and is the plug-in host's target while it exists.
class PluginCommandsOnWindow : public QObject, public PluginCommandTarget {
    Q_OBJECT
public:
    explicit PluginCommandsOnWindow(TForm1& form);
    ~PluginCommandsOnWindow() override;

    QString appDir() const override;
    void startBurning() override;
    void startVCDxBuild() override;
    void startPreview() override;
    void frontCoverGen() override;
    void rearCoverGen() override;
    void language(PluginCommand word) override;
    void closeWindow() override;
    QRect windowFrame() const override;
    QStringList xmlLines() const override;
    void setVCDType(int param) override;
    void setTVType(int param) override;
    void selectPage(int param) override;
    bool movieSelected() const override;
    ChapterImportSettings chapterImportSettings() const override;
    void addChapter(std::unique_ptr<aDetail> chapter) override;
    void log(const QString& line) override;

private:
    // Triggers the window's menu item `name` when it exists.
    void triggerItem(const char* name);

    TForm1& f_;
};

} // namespace pelm
