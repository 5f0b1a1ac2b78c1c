#pragma once
// "MPEG for Menu Selection": asks on which movie of the project the menu
// generator opens, or whether on all movies. Each line stands for its own
// tree node, so two movies with the same text stay apart.
#include "frame/MMForm.h"

#include <vector>

class QCheckBox;
class QLabel;
class QListWidget;
class QPushButton;

namespace pelm {

class TClickLabel;
class TreeNode;

class TForm10 : public TMMForm {
    Q_OBJECT
public:
    // One line per node of `movies`, in that order.
    explicit TForm10(const std::vector<TreeNode*>& movies, QWidget* parent = nullptr);

    void bOKClick();
    void bCancelClick();
    void Label2Click();

    // After Ok: "All MPEGs" ticked, or the node of the chosen line.
    bool AllChosen = false;
    TreeNode* Chosen = nullptr;

    QLabel* Label1 = nullptr;
    QListWidget* SelectBox = nullptr;
    QCheckBox* AllMPEGs = nullptr;
    TClickLabel* Label2 = nullptr;
    QPushButton* bOK = nullptr;
    QPushButton* bCancel = nullptr;

private:
    std::vector<TreeNode*> movies_;
};

} // namespace pelm
