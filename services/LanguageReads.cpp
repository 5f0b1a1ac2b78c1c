/*
 * Holds, for five windows, the ordered tables that tie the keys of a language file to the controls
 * they set, and hands each out as a read-only span. Small constexpr helpers build the rows; the
 * helper chosen fixes what a missing key does: keep the text, empty it, or take a fixed text or
 * another control's. ApplyLanguage runs the rows from top to bottom and GenerateLanguageFile runs
 * them to write a file. A row that copies from a control, or falls back to it, must stand below
 * the row that sets that control.
 */
#include "services/LanguageReads.h"

#include <iterator>

namespace pelm {

namespace {

using P = LangProp;
using O = LangOp;
using D = LangDefault;

// A key standing alone names the control whose caption it sets.
constexpr LanguageRead cap(const char* section, const char* key, const char* target = nullptr) {
    // A missing key leaves the caption as it stands at that moment. After one language has been
    // loaded, a second file without the key therefore keeps the first language's text, not the one
    // the window was built with.
    return {section, key, target ? target : key, P::Caption, O::Set, D::Current, nullptr, 0};
}
// The caption of a label beside a box-only check box or radio button: a
// missing key brings back the box's own caption.
constexpr LanguageRead box(const char* section, const char* key, const char* target,
                           const char* boxName) {
    // The label is written and the box only read. With UserRate missing, Label131 takes the
    // caption kept by the box UserRate, whatever an earlier load had put into the label. If the
    // window has no such box, the label keeps its text.
    return {section, key, target, P::Caption, O::Set, D::CaptionOf, boxName, 0};
}
// For captions that must not outlive their language: a missing key clears the control, so a file
// with fewer explanatory lines leaves no lines of the last language behind.
constexpr LanguageRead empty(const char* section, const char* key, const char* target) {
    return {section, key, target, P::Caption, O::Set, D::Empty, nullptr, 0};
}
constexpr LanguageRead fixed(const char* section, const char* key, const char* target,
                             const char* text) {
    // The text given here comes back whenever the key is missing, whatever the control shows. It
    // also makes a first line that appended rows can build on without reading the old caption.
    return {section, key, target, P::Caption, O::Set, D::Fixed, text, 0};
}
constexpr LanguageRead appendFixed(const char* section, const char* key, const char* target,
                                   const char* text) {
    // Adds CR LF and one line to the caption as it is now. A Set row for the same target must come
    // first in the table; without it each load would add its lines to those of the load before.
    return {section, key, target, P::Caption, O::Append, D::Fixed, text, 0};
}
constexpr LanguageRead hint(const char* section, const char* key, const char* target,
                            unsigned flags = 0) {
    // Keeps the present hint when the key is missing. The flags go through unchanged: with
    // kLangNoCharset, as for VFAPI, the hint is set but the control's character set is left alone.
    return {section, key, target, P::Hint, O::Set, D::Current, nullptr, flags};
}
constexpr LanguageRead hintOf(const char* section, const char* key, const char* target,
                              const char* source) {
    // A missing key takes the source's hint at that moment. Label84 reads the key VFAPI after the
    // control VFAPI has done so, so both end with the same hint whether or not the file has it.
    return {section, key, target, P::Hint, O::Set, D::HintOf, source, 0};
}
constexpr LanguageRead emptyHint(const char* section, const char* key, const char* target,
                                 unsigned flags = 0) {
    // Starts a hint anew: what an earlier load left is dropped even when the key is missing. This
    // makes it the right first row before appendHint.
    return {section, key, target, P::Hint, O::Set, D::Empty, nullptr, flags};
}
constexpr LanguageRead appendHint(const char* section, const char* key, const char* target,
                                  unsigned flags = 0) {
    // The second line of a hint. Its line break is added even for a missing key: with the first
    // key giving "a" and the second absent, the hint becomes "a" followed by CR LF.
    return {section, key, target, P::Hint, O::Append, D::Empty, nullptr, flags};
}
constexpr LanguageRead copyHint(const char* target, const char* source, unsigned flags = 0) {
    // Section and key are null because ApplyLanguage takes the copy branch before it would read
    // the file. The source's hint must be complete by then, so the row belongs after the last
    // appendHint of that source.
    return {nullptr, nullptr, target, P::Hint, O::Copy, D::HintOf, source, flags};
}
// A menu item read a second time with the key of the control just set; its
// default is that control's new caption. Not under the Hebrew set.
constexpr LanguageRead menu(const char* section, const char* key, const char* item,
                            const char* control) {
    // With the key in the file, control and item get the same text; without it, the item follows
    // whatever caption the control kept. GenerateLanguageFile sees two readers of one key here and
    // reports a problem if their captions differ.
    return {section, key, item, P::MenuCaption, O::Set, D::CaptionOf, control, kLangNotHebrew};
}
// A menu item that takes the caption (or hint) just set on a control.
constexpr LanguageRead copyMenu(const char* item, const char* control) {
    // Unlike menu, this row has no key, so GenerateLanguageFile passes over it and does not
    // compare the item's caption with the control's.
    return {nullptr, nullptr, item, P::MenuCaption, O::Copy, D::CaptionOf, control, kLangNotHebrew};
}
constexpr LanguageRead copyMenuHint(const char* item, const char* control) {
    // Crosses properties: the source gives its hint and the target takes it as a menu caption. An
    // empty hint empties the item.
    return {nullptr, nullptr, item, P::MenuCaption, O::Copy, D::HintOf, control, kLangNotHebrew};
}
constexpr LanguageRead title(const char* section, const char* key, const char* form) {
    // The target is the name of the form itself. A title takes no character set, and a missing key
    // keeps the present one.
    return {section, key, form, P::Title, O::Set, D::Current, nullptr, 0};
}

// These section names are part of the file format: change one here and existing files no longer
// match, so each of its rows falls back to its default. Several are shared between windows, above
// all Language, whose XPosition both item dialogs read.
constexpr const char* MP = "MPlex";
constexpr const char* LA = "Language";
constexpr const char* OP = "Options";
constexpr const char* ME = "Menu";
constexpr const char* MG = "MenuGen";
constexpr const char* SE = "Settings";
constexpr const char* PE = "Pelm";
constexpr const char* CH = "Chapters";
constexpr const char* FS = "Filesystem";
constexpr const char* TO = "Tools";
constexpr const char* DZ = "DEZO";
constexpr const char* XM = "XML";
constexpr const char* GEN = "MenuGenerator";
constexpr const char* MMO = "MotionMenuOptions";
constexpr const char* TXO = "TextOptions";

// The line breaks of the motion-menu button; they are also the defaults of
// its three keys, so that the caption never grows from load to load.
constexpr const char* kMotionGen1 = "     Generate Still";
// The leading space is part of the text. The reader trims values, so a file has to quote such a
// line; GenerateLanguageFile does, and with no keys at all the caption is these three texts joined
// by CR LF.
constexpr const char* kMotionGen2 = " or Motion Menues";
constexpr const char* kMotionGen3 = "from your Chapters";

// Order carries meaning here. lSprache is set before Language1 falls back to it, and both lines of
// the cygwinUtils hint are in place before Button23 copies it. The German block has to stay last:
// its first row starts that hint again, so CygWin1 to CygWin3 give three lines instead of five,
// and Button23 must then be copied a second time. One key may feed several controls, as
// ChapterAfter does for Label4, Label18 and Label22; their built-in captions have to be equal for
// a generated file to give all of them back.
const LanguageRead kMainWindow[] = {
    cap(MP, "SaveWAV"),
    hint(MP, "hSaveWAV", "SaveWAV"),
    cap(MP, "ConvertTo", "CovertTo"),
    hint(MP, "hConvertTo", "CovertTo"),
    cap(MP, "Label32"),
    cap(MP, "Label35"),
    cap(MP, "Label36"),
    cap(MP, "Label37"),
    cap(MP, "Label38"),
    cap(MP, "Label39"),
    cap(LA, "Video", "Label25"),
    cap(MP, "Label40"),
    cap(MP, "Label41"),
    box(MP, "UserRate", "Label131", "UserRate"),
    cap(MP, "GroupBox13"),
    cap(MP, "GroupBox14"),
    cap(MP, "GroupBox15"),
    cap(OP, "Label58"),
    cap(OP, "Label60"),
    cap(OP, "Label62"),
    cap(ME, "PreviewMode"),
    box(ME, "MPEGRefEditing", "Label88", "MPEGRefEditing"),
    cap(MG, "GroupBox7"),
    cap(SE, "MultipleIntros", "Label87"),
    cap(SE, "VolumeID", "Label34"),
    box(SE, "lExtro", "Label113", "TimeoutExtro"),
    cap(PE, "Label", "PelmLabel"),
    hint(SE, "hVolumeID", "VolumeID"),
    cap(SE, "lVolumeID"),
    cap(SE, "lLanguage", "lSprache"),
    menu(SE, "lLanguage", "Language1", "lSprache"),
    hint(SE, "Language", "Language"),
    hint(SE, "VCDType", "GroupBox2"),
    cap(SE, "lEndAction", "GroupBox1"),
    hint(SE, "EndAction", "GroupBox1"),
    box(SE, "lMenuLoop", "Label111", "MenuLoop"),
    box(SE, "lEODLoop", "Label112", "EODLoop"),
    cap(SE, "lVFAPI", "Label84"),
    hint(SE, "VFAPI", "VFAPI", kLangNoCharset),
    menu(SE, "lVFAPI", "EnableVFAPIAVIformenuwork1", "Label84"),
    hintOf(SE, "VFAPI", "Label84", "VFAPI"),
    cap(SE, "lXML", "Label85"),
    cap(SE, "lInternet", "Label86"),
    emptyHint(SE, "TMPGEncDir1", "Button5"),
    appendHint(SE, "TMPGEncDir2", "Button5"),
    copyHint("Pathtotmpgenc", "Button5"),
    emptyHint(SE, "CygWin1", "cygwinUtils"),
    appendHint(SE, "CygWin2", "cygwinUtils"),
    copyHint("Button23", "cygwinUtils"),
    cap(SE, "lMediaPlayer", "Label83"),
    menu(SE, "lMediaPlayer", "EnablePreviewwithMediaPlayeronChapterTab1", "Label83"),
    emptyHint(SE, "MediaPlayer1", "EnableMP", kLangNoCharset),
    appendHint(SE, "MediaPlayer2", "EnableMP", kLangNoCharset),
    emptyHint(SE, "MediaPlayer1", "Label83"),
    appendHint(SE, "MediaPlayer2", "Label83"),
    hint(SE, "Intro", "Intro"),
    copyHint("Button7", "Intro"),
    hint(SE, "Extro", "Extro"),
    copyHint("Button6", "Extro"),
    cap(SE, "Clear", "IntroClear"),
    cap(SE, "Clear", "ExtroClear"),
    cap(SE, "ExtroLoop", "GroupBox4"),
    box(SE, "ExtroLoopEndless", "Label118", "ExtroLoopEndless"),
    box(SE, "ExtroLoopWait", "Label119", "ExtroLoopWait"),
    cap(LA, "Seconds", "Label21"),
    cap(ME, "Label", "MenuLabel"),
    cap(ME, "Properties", "lMenuProp"),
    cap(ME, "AddMenu"),
    cap(ME, "AddMPEG"),
    cap(ME, "DeleteItem", "DeleteItem1"),
    cap(CH, "ImportFrom", "GroupBox16"),
    cap(CH, "ChapterAfter", "Label4"),
    cap(CH, "ChapterAfter", "Label18"),
    cap(CH, "ChapterAfter", "Label22"),
    cap(LA, "Seconds", "Label2"),
    cap(LA, "Seconds", "Label15"),
    cap(LA, "Minutes", "Label19"),
    cap(LA, "Frames", "Label23"),
    cap(CH, "MakeChapterEvery", "Label17"),
    box(CH, "WithBorder", "Label89", "Framed"),
    cap(CH, "Clipboard", "ToClip"),
    cap(CH, "CopyLabel1", "Label57"),
    cap(CH, "CopyLabel2", "Label16"),
    cap(LA, "Frames", "Label69"),
    cap(LA, "Frames", "Label56"),
    cap(LA, "Frames", "Label65"),
    cap(LA, "Frames", "Label67"),
    cap(CH, "inSecs", "Label50"),
    cap(CH, "MoreThanOne", "Label108"),
    cap(CH, "CDSizeIs", "Label54"),
    cap(CH, "ImportDiscNo", "Label68"),
    cap(CH, "AddChapter"),
    cap(CH, "ClearAllChapters", "Button8"),
    cap(LA, "Movielength", "Label30"),
    cap(PE, "CreateCUEBIN"),
    menu(PE, "CreateCUEBIN", "Createcuevin1", "CreateCUEBIN"),
    cap(PE, "directBurn", "plusBurn"),
    cap(MG, "StillMenus", "GroupBox9"),
    cap(MG, "firstCreateBMP", "CreateBMP"),
    cap(MG, "PhotoSlideshow", "GroupBox19"),
    cap(MG, "LoadPictures", "Button31"),
    cap(MG, "ConvertThem", "Button32"),
    cap(MG, "PasteInVCD", "Button33"),
    cap(MG, "ClearList", "Button34"),
    fixed(MG, "MotionGen1", "MotionMenu", kMotionGen1),
    appendFixed(MG, "MotionGen2", "MotionMenu", kMotionGen2),
    appendFixed(MG, "MotionGen3", "MotionMenu", kMotionGen3),
    empty(MG, "MotionGenLabel", "GroupBox8"),
    empty(MG, "MotionGenLabel1", "Memo10a"),
    empty(MG, "MotionGenLabel2", "Memo10b"),
    empty(MG, "MotionGenLabel3", "Memo10c"),
    empty(MG, "MotionGenLabel4", "Memo10d"),
    empty(MG, "MotionGenLabel5", "Memo10e"),
    empty(MG, "MotionGenLabel6", "Memo10f"),
    cap(MG, "FrontCover", "Button4"),
    cap(MG, "RearCover", "Button21"),
    cap(FS, "AddNewFolder", "Button11"),
    cap(FS, "AddFile", "Button12"),
    cap(FS, "AddFolder", "Button38"),
    cap(FS, "RemoveFileFolder", "RemFile"),
    cap(OP, "Label", "Label27"),
    cap(OP, "VCDLabel", "Label29"),
    cap(OP, "SVCDLabel", "Label28"),
    cap(OP, "OtherLabel", "Label51"),
    box(OP, "MPEGAV", "Label96", "Option2"),
    box(OP, "ENTRYVCD", "Label97", "Option3"),
    box(OP, "UpdateMPEG2", "Label99", "Option4"),
    box(OP, "TRACKSVD", "Label98", "Option5"),
    box(OP, "LeadoutPause", "Label100", "Option6"),
    empty(OP, "EntryPoints1", "Label91"),
    empty(OP, "EntryPoints2", "Label92"),
    empty(OP, "EntryPoints3", "Label93"),
    empty(OP, "EntryPoints4", "Label94"),
    empty(OP, "EntryPoints5", "Label95"),
    cap(TO, "xRipLabel", "Label20"),
    cap(TO, "VCDxBuildLabel", "Label33"),
    box(TO, "directBurn", "Label123", "directBurn1"),
    cap(TO, "BlankCDRW"),
    cap(TO, "BurnCD", "BURNCD"),
    cap(MP, "SingleMultiFile", "MultiFileMPlex"),
    cap(MP, "SplitAfter", "Label8"),
    cap(MP, "Seperator", "Label42"),
    cap(DZ, "Label", "Label70"),
    cap(DZ, "PostQ"),
    cap(DZ, "PostA"),
    cap(DZ, "Update", "UpdateDEZO"),
    fixed(PE, "Guides1", "Label80", "Guides and all other"),
    fixed(PE, "Guides2", "Label81", "needed Programs"),
    fixed(PE, "Guides3", "Label82", "at"),
    cap(SE, "lVCDType", "GroupBox2"),
    cap(SE, "TVSystem", "GroupBox6"),
    cap(SE, "ChapterLoopS", "GroupBox3"),
    box(SE, "ChapterDelay", "Label114", "LoopDelayed"),
    box(SE, "ChapterImmed", "Label115", "LoopImmediate"),
    cap(SE, "ChapterPic", "GroupBox5"),
    cap(SE, "MoviePlayer", "GroupBox17"),
    box(SE, "MTrackBar", "Label116", "CTrackBar"),
    box(SE, "MScrollBar", "Label117", "CScrollBar"),
    cap(SE, "lIntro", "Button7"),
    cap(SE, "lExtro", "Button6"),
    cap(SE, "lOutputBin", "Button1"),
    cap(SE, "lCygwinutils", "Button23"),
    cap(LA, "secs", "Label52"),
    cap(LA, "driver", "Label47"),
    cap(LA, "driver", "Label72"),
    cap(TO, "CDRDAOOptions"),
    box(TO, "CDRDAOSimulate", "Simulate", "CDRDAOSimulate"),
    box(TO, "CDRDAOOverburn", "Label124", "CDRDAOOverburn"),
    box(TO, "PauseBurning", "Label125", "PauseBurning"),
    box(TO, "OnTheFly", "Label126", "OnTheFly"),
    box(TO, "EjectCD", "Label127", "EjectCD"),
    box(TO, "ForceBurning", "Label128", "ForceBurning"),
    cap(TO, "CDRDAOSettings"),
    cap(TO, "UnlockDrive"),
    cap(TO, "CDInfo"),
    cap(TO, "CopyCD"),
    cap(TO, "CDWriter", "lCDWriter"),
    cap(TO, "CDReader", "lCDReader"),
    cap(LA, "Start", "DoxRip"),
    cap(LA, "Start", "Button20"),
    cap(LA, "Start", "Button9"),
    box(TO, "RipMPEGs", "Label120", "RipMPEGs"),
    cap(MP, "lFilesplitting", "GroupBox21"),
    cap(MP, "lMultiplex", "GroupBox20"),
    cap(MP, "lDemultiplex", "GroupBox18"),
    cap(MP, "mpvfile"),
    cap(MP, "mpaFile"),
    cap(MP, "MOutputFile"),
    cap(MP, "neededMB"),
    cap(MP, "OpenStream"),
    cap(MP, "SaveMPV"),
    cap(MP, "SaveMPA"),
    cap(MP, "MPlexStart"),
    cap(XM, "XMLLabel"),
    cap(XM, "SaveXML"),
    // Only the text exactly "german" gets the three-line hint.
    {SE, "CygWin1", "cygwinUtils", P::Hint, O::Set, D::Empty, nullptr, kLangGermanOnly},
    {SE, "CygWin2", "cygwinUtils", P::Hint, O::Append, D::Empty, nullptr, kLangGermanOnly},
    {SE, "CygWin3", "cygwinUtils", P::Hint, O::Append, D::Empty, nullptr, kLangGermanOnly},
    copyHint("Button23", "cygwinUtils", kLangGermanOnly),
};

// Mostly pairs: a row sets a control and the next gives the result to its menu item, so a new row
// must not come between them in the wrong order. If PaintO1 is missing, ChapterPaint gets an empty
// hint and Paint1 then an empty caption. SavePreview has no control to copy from; it is read
// straight into its menu item, which keeps its caption when the key is missing. Under the Hebrew
// set the items are skipped and only the controls change.
const LanguageRead kMenuGenerator[] = {
    cap(LA, "LoadBackground", "Button4"),
    cap(SE, "Clear", "Button6"),
    cap(LA, "Font", "Button2"),
    cap(GEN, "Mode"),
    copyMenu("Mode1", "Mode"),
    cap(GEN, "ModeO1", "ChapterMode"),
    copyMenu("Chapters1", "ChapterMode"),
    cap(GEN, "ModeO2", "MPEGMode"),
    copyMenu("MPEGs1", "MPEGMode"),
    // The two speed buttons show a glyph and have no caption: a missing key
    // leaves their hints empty.
    emptyHint(GEN, "PaintO1", "ChapterPaint"),
    copyMenuHint("Paint1", "ChapterPaint"),
    emptyHint(GEN, "PaintO2", "TextPaint"),
    copyMenuHint("ext1", "TextPaint"),
    cap(GEN, "DesignMode"),
    copyMenu("DesignMode1", "DesignMode"),
    cap(GEN, "PreviewMode"),
    copyMenu("PreviewMode1", "PreviewMode"),
    cap(GEN, "SeqBackF", "sequence"),
    copyMenu("SequenceBackgroundFiles1", "sequence"),
    cap(GEN, "lBackground", "Label2"),
    cap(GEN, "MenuHeading", "Label3"),
    cap(GEN, "LoadMatrix"),
    copyMenu("LoadMatrix1", "LoadMatrix"),
    cap(GEN, "SaveMatrix"),
    copyMenu("SaveMatrix1", "SaveMatrix"),
    cap(GEN, "UpdatePreview", "UpdateScreen"),
    copyMenu("UpdatePreview1", "UpdateScreen"),
    {GEN, "SavePreview", "SavePreviewWindowas1", P::MenuCaption, O::Set, D::Current, nullptr,
     kLangNotHebrew},
    cap(GEN, "CreateMenu", "Button1"),
    copyMenu("CreateMenu1", "Button1"),
};

// No row here has a flag, so every language runs the whole table. Where the key and the control
// differ only in capitals, as with LoadBackground and LoadBackGround, both are still given,
// because the control is looked up by its own name. The labels of Framed, FadeOut and AllFrames
// fall back to the captions of their boxes.
const LanguageRead kChapterItem[] = {
    cap(MMO, "Label13"),
    cap(LA, "Open", "OpenCSBackground"),
    title(MMO, "Label", "Form3"),
    cap(LA, "Reference", "Label11"),
    cap(MMO, "ChapterTitle", "Label5"),
    cap(LA, "SelectFont", "Button1"),
    cap(MMO, "ChapterBackground", "Label12"),
    cap(LA, "LoadBackground", "LoadBackGround"),
    cap(LA, "ClearBackground", "ClearBackGround"),
    cap(MMO, "ShowChapter"),
    box(MMO, "Framed", "Label17", "Framed"),
    cap(LA, "XPosition", "Label3"),
    cap(LA, "YPosition", "Label4"),
    cap(LA, "Width", "Label8"),
    cap(LA, "Height", "Label9"),
    cap(MMO, "AppearStyle", "Label1"),
    box(MMO, "FadeOut", "Label18", "FadeOut"),
    cap(MMO, "FramesToAppear", "Label2"),
    cap(LA, "VisibleFromFrame", "Label6"),
    cap(LA, "VisibleToFrame", "Label7"),
    cap(LA, "VisibleMenuPage", "Label10"),
    box(LA, "AllFrames", "Label19", "AllFrames"),
    cap(LA, "Ok"),
    cap(LA, "Preview", "Button2"),
};

// Shares many Language keys with the chapter item table but sends them to other controls:
// VisibleFromFrame goes to Label6 there and to Label1 here. Control names count only within their
// own window. AllFrames is the control itself here, so a missing key keeps its caption, where the
// other table falls back from a label to the box.
const LanguageRead kTextItem[] = {
    cap(TXO, "Scroll"),
    cap(TXO, "Label6"),
    title(TXO, "Label", "Form4"),
    cap(LA, "Reference", "Label5"),
    cap(TXO, "CenterTextObj", "CenterTO"),
    cap(LA, "VisibleFromFrame", "Label1"),
    cap(LA, "VisibleToFrame", "Label2"),
    cap(LA, "AllFrames"),
    cap(LA, "XPosition", "Label3"),
    cap(LA, "YPosition", "Label4"),
    cap(LA, "Width", "Label8"),
    cap(LA, "Height", "Label9"),
    cap(LA, "LoadBackground", "Button5"),
    cap(LA, "ClearBackground", "Button6"),
    cap(LA, "VisibleMenuPage", "Label10"),
    cap(LA, "Visible", "CheckBox1"),
    cap(LA, "Ok", "Button1"),
    cap(LA, "Preview", "Button4"),
    cap(LA, "Delete", "Button3"),
    cap(LA, "SelectFont", "Button2"),
};

// Plain captions only, so a missing key changes nothing and the order of the rows does not matter.
// CreateMenu is also read by the menu generator window and Framed by the chapter item dialog; a
// new text for either key shows in both places. The window title has no row and is left alone by a
// load.
const LanguageRead kMenuType[] = {
    cap(GEN, "CreateMenu", "Button1"),
    cap(LA, "Cancel", "Button2"),
    cap(GEN, "Generate", "Label1"),
    cap(GEN, "Generate1", "Label2"),
    cap(LA, "Add", "Label3"),
    cap(GEN, "Generate2", "Label4"),
    cap(GEN, "MenuType", "Label5"),
    cap(GEN, "lMMOptions", "MMOptions"),
    cap(GEN, "lSCOptions", "SCOptions"),
    cap(GEN, "MMMUltiPlex", "MMMultiplex"),
    cap(LA, "Audio", "OpenMMAudio"),
    cap(MMO, "Framed", "SCFramed"),
    cap(GEN, "WithBitmap", "SCBitmap"),
    cap(LA, "Framecolor", "Label6"),
};

} // namespace

// The span points into a constant table that lives as long as the program, so callers may keep it.
// Its length comes from the array type: a new row needs no count to be changed.
std::span<const LanguageRead> MainWindowReads() {
    return kMainWindow;
}

std::span<const LanguageRead> MenuGeneratorReads() {
    return kMenuGenerator;
}

std::span<const LanguageRead> ChapterItemReads() {
    return kChapterItem;
}

std::span<const LanguageRead> TextItemReads() {
    return kTextItem;
}

std::span<const LanguageRead> MenuTypeReads() {
    return kMenuType;
}

// Counts rows that read the file, not different keys: a key read for three controls counts three
// times, and rows that a flag may skip count too. The menu generator table has 30 rows, 12 of them
// copies, and gives 18.
int CountKeyReads(std::span<const LanguageRead> reads) {
    int n = 0;
    for (const LanguageRead& r : reads)
        if (r.op != LangOp::Copy)
            ++n;
    return n;
}

} // namespace pelm
