#pragma once
// The online service's lists: the uploaded menu matrices ("imatrix.ini") and
// the entries of the DEZO help ("dezo.ini"), both with numbered sections "0",
// "1", ... read up to the first missing or empty one; and the requests sent to
// the service.
#include <QString>
#include <cstdint>
#include <vector>

namespace pelm {

class IniFile;

// One downloadable matrix.
struct WebMatrix {
    QString Name;
    QString Picture; // file name of its background picture on the service
    QString Matrix;  // file name of its matrix file on the service
    int32_t MatrixNum = 0;
    QString Uploader;
};

// One entry of the DEZO help.
struct DEZOPosts {
    QString Username;
    QString Text;
    int32_t Q = 0; // 0 a question, else an answer
    int32_t DEZONo = 0;
};

std::vector<WebMatrix> ReadMatrixList(const IniFile& ini);
std::vector<DEZOPosts> ReadDEZOList(const IniFile& ini);

// The line of a matrix in the menu generator's list.
QString WebMatrixLine(const WebMatrix& m);
// The first matrix whose non-empty name occurs in `line`; null when none does.
const WebMatrix* FindWebMatrix(const std::vector<WebMatrix>& list, const QString& line);

// The text of a help entry's tree node.
QString DEZONodeText(const DEZOPosts& p);
// Where each entry goes in the help tree: the index of the question an entry
// hangs under, or -1 for a top-level node (a question, or an answer before any
// question).
std::vector<int> DEZOParents(const std::vector<DEZOPosts>& list);

// A name the service gave that may become a file in the program folder: no
// folder part, no "." or "..", nothing that a path could make of it, and no
// leading "-" that a command would take for an option.
bool IsPlainFileName(const QString& name);

// What a downloaded file of the service may be.
enum class ServiceFileKind { Picture, Matrix };
// Whether `name` may be saved in the matrix folder as a downloaded file of
// `kind`: a plain name ending in ".bmp", ".jpg" or ".jpeg" (a picture) or in
// ".mx" and a number (a matrix), in any letter case, and never a name the
// program gives its own files (settings, templates, the default matrices...).
bool IsServiceFileName(const QString& name, ServiceFileKind kind);

// The paths of the service's requests, after its host.
inline constexpr char kMatrixListPath[] = "/pcovers/test.txt";
inline constexpr char kDEZOListPath[] = "/pcovers/test1.txt";
inline constexpr char kServiceImagesPath[] = "/pcovers/images/";
inline constexpr char kDEZOUpdatePath[] = "/pcovers/updatei.php";
// "/pcovers/addi.php?un=...&sq=...&t=...&n=..." with every value
// percent-encoded as UTF-8, keys and order as the service expects them.
QString DEZOPostPath(const QString& user, int sq, const QString& text, const QString& number);

// The online lists as last downloaded (services/OnlineServices.cpp), kept in
// the program's state (App.Downloaded).
struct DownloadedLists {
    std::vector<WebMatrix> WebMatrixList;
    std::vector<DEZOPosts> DEZOList;
};

} // namespace pelm
