#pragma once
// Slide shows: the generator's picture list, the still MPEG each picture is
// encoded into (production/SlideShowEncode.h encodes them), and pasting the
// encoded pictures into the project as a slide-show node with one node per
// picture, chained Next/Previous in slide order.
#include "project/ProjectModel.h"

#include <QSize>
#include <QString>
#include <QStringList>
#include <functional>

namespace pelm {

// ---- the picture list (the generator's tree) --------------------------------
// Every top-level node is one picture (its text the file name); its first child
// holds the full path, its second "Size: " + width + "x" + height. Only the
// top-level nodes carry meaning: a child line always stands for its picture.

// Appends a picture as the last top-level node.
TreeNode* AddSlidePicture(NodeTree& list, const QString& path, QSize size);
// The picture a line of the list stands for (the line itself for a picture).
TreeNode* SlidePictureOf(TreeNode* line);
// Full paths of the pictures in slide order.
QStringList SlidePicturePaths(const NodeTree& list);
// Chosen pictures in the order the file dialog lists them: by name, numbers
// by their value ("slide2" before "slide10"), letter case aside.
QStringList InNameOrder(QStringList files);
// Up / Down of the selected line's picture; false when it is already first / last.
bool MoveSlidePictureUp(NodeTree& list, TreeNode* line);
bool MoveSlidePictureDown(NodeTree& list, TreeNode* line);
// A drag of `dragged`'s picture dropped on `target` (nullptr: empty space): the
// picture becomes the last of the target picture's siblings, i.e. the last one.
bool DropSlidePicture(NodeTree& list, TreeNode* dragged, TreeNode* target);
// Removes the picture of `line` with its lines.
void DeleteSlidePicture(NodeTree& list, TreeNode* line);

// ---- encoded files ----------------------------------------------------------

// The still MPEG of every picture: AppDir + "/slideshow/" + the file name with
// ".mpg". Two pictures whose names would meet in one file (ignoring case: two
// folders' IMG_0001.jpg, or a.jpg and a.bmp) each get "-" and 8 hex digits of
// a hash of their full path, so that none overwrites another.
QStringList SlideShowFiles(const QString& appDir, const QStringList& pictures);

// ---- pasting into the project -----------------------------------------------

enum class SlidePaste { Added, Refused, Empty };

// "Paste them to the current (S)VCD": adds the slide show for `pictures` under
// the selected node (the root when nothing is selected). Under a movie,
// chapter, slide show, picture, generated page or audio item it is refused
// with a message; an empty list adds nothing. Neither refusal changes the project.
SlidePaste PasteSlideShow(ProjectModel& m, const QStringList& pictures, const QString& appDir);

} // namespace pelm
