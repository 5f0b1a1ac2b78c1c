/*
 * Turns a kind of menu and its file names into the property lists of an MPEG encoder's batch file,
 * built in memory and not written to disk here. One constant table holds a row of settings for
 * each MenuBatchSet value. MenuBatchSetFor picks the value, and the other functions look up its
 * row through Values. MenuBatchFile builds one job for each pair of names with MenuBatchJob, which
 * nests the list from SourceItem inside its own, and then hands all jobs to BatchFileWithJobs
 * together with the row's header size. The table is constant and nothing else is shared, so the
 * functions can be called in any order.
 */
#include "production/MenuBatchJobs.h"

#include "production/AudioBatchJobs.h"

namespace pelm {

namespace {

using V = BatchValue;

// The values in which the eight sets differ; every other property of a job is
// the same in all of them.
struct SetValues {
    // Only MenuBatchSetName reads this label; it is not a property of the job. The rows of kSets
    // are filled by position, so a field added, removed or moved in this struct needs the same
    // change at the same place in all eight rows. Neighbouring fields of the same type, such as
    // the bit rates, would otherwise swap values without a compile error.
    const char* name;
    // A constant of the set, not a sum over the properties: it does not follow the length of the
    // file names, and it does not change by itself when a property is added to or removed from the
    // tables below.
    quint32 dataSize;
    // Goes into Job.MPEG.Text as it stands. Only the two motion VCD rows, which are also the
    // locked ones, fill it.
    const char* text;
    // This and the other const char* settings below are passed to V::Ident, so they must hold
    // identifiers in the encoder's own spelling, not free text.
    const char* outputStreamType;
    const char* videoStreamType;
    int width;
    int height;
    const char* encodeMode;
    int frameRate; // MPEG frame rate code: 3 = 25, 4 = 29.97 frames/s
    // A code like frameRate, written unchanged to Job.MPEG.Video.AspectRatio. It goes with
    // videoStreamType: the MPEG-2 rows all use 2, while the MPEG-1 rows use 8 for PAL and 12 for
    // NTSC. A row switched to the other stream type therefore needs another code here too. The
    // source picture has a separate value, sourceAspectRatio.
    int aspectRatio;
    // Selects one rate control mode, but the values of the other modes are written as well. Motion
    // PAL SVCD, for example, selects kCq with cqQuality 65 and cqMaxBitRate 2520000, and its job
    // still carries the CBR, MVBR, VBR and AVBR rates of the row.
    const char* rateControl;
    qint64 cbrBitRate;
    qint64 mvbrMaxBitRate;
    qint64 vbrAvgBitRate;
    qint64 vbrMaxBitRate;
    qint64 avbrMaxBitRate;
    double cqQuality;
    qint64 cqMaxBitRate;
    qint64 vbvBufferSize;
    int gopP;
    int gopB;
    int videoFormat;
    const char* motionSearch;
    bool calcCrc;
    const char* systemStreamType;
    // Describes the source picture, not the encoded stream: together with sourceAspectRatio,
    // autoType and autoForceIPict it is read by SourceItem, whereas encodeMode sets how the stream
    // is encoded. The two can differ, as in motion PAL VCD, which has kProgressive here paired
    // with true.
    bool interlaceImage;
    int sourceAspectRatio;
    const char* autoType;
    bool autoForceIPict;
    bool locked;    // the encoder's VCD presets: most settings read-only
    bool extraByte; // one byte, 12 hex, after the end of the stream
};

// These names are written into the job letter for letter through V::Ident. The compiler cannot
// check them against the encoder, so a misspelt one shows up only when the encoder reads the file.
constexpr const char* kVideoOnly = "MPEG_OutputStreamType_VideoOnly";
constexpr const char* kSystemVideoAudio = "MPEG_OutputStreamType_System_VideoAudio";
constexpr const char* kSystemVideoOnly = "MPEG_OutputStreamType_System_VideoOnly";
constexpr const char* kMpeg2 = "MPEGVideoEncoder_StreamType_MPEG2";
constexpr const char* kMpeg1 = "MPEGVideoEncoder_StreamType_MPEG1";
constexpr const char* kInterlace = "MPEGVideoEncoder_VideoEncodeMode_Interlace";
constexpr const char* kProgressive = "MPEGVideoEncoder_VideoEncodeMode_Progressive";
constexpr const char* kCq = "MPEGVideoEncoder_RateControlMode_CQ";
constexpr const char* kVbrManual = "MPEGVideoEncoder_RateControlMode_VBR_Manual";
constexpr const char* kCbr = "MPEGVideoEncoder_RateControlMode_CBR";
constexpr const char* kSlow = "MPEGVideoEncoder_MotionSearchSpeed_Slow";
constexpr const char* kNormal = "MPEGVideoEncoder_MotionSearchSpeed_Normal";
constexpr const char* kSvcdSystem = "MPEGSystemEncoder_StreamType_MPEG2_SuperVideoCD_VBR";
constexpr const char* kVcdSystem = "MPEGSystemEncoder_StreamType_MPEG1_VideoCD";
// The two still VCD rows use the NonInterlace name and the other six this one. SourceItem writes
// the name although it sets both DeinterlaceEx.Enabled and DeinterlaceEx.AutoProcess to false in
// every set.
constexpr const char* kInterlaced24 =
    "MPEGEncodeJob_Source_Video_DeinterlaceEx_AutoType_24fps_Interlace";
constexpr const char* kNonInterlaced24 =
    "MPEGEncodeJob_Source_Video_DeinterlaceEx_AutoType_24fps_NonInterlace";

// clang-format off
constexpr SetValues kSets[] = {
  // name               size  text               output             video   w    h    mode          fr ar rate        cbr      mvbrMax  vbrAvg    vbrMax   avbrMax  cq  cqMax    vbv     P  B  fmt search crc    system       inter  sar autoType          forceI locked extra
  {"motion PAL SVCD",   6965, "",                kVideoOnly,        kMpeg2, 480, 576, kInterlace,   3, 2, kCq,        2520000, 2520000, 1150000,  2520000, 2520000, 65, 2520000, 114688, 5, 2, 1, kSlow,   true,  kSvcdSystem, true,  8,  kInterlaced24,    false, false, false},
  {"motion NTSC SVCD",  6965, "",                kVideoOnly,        kMpeg2, 480, 480, kInterlace,   4, 2, kCq,        2520000, 2520000, 1150000,  2520000, 2520000, 65, 2520000, 114688, 5, 2, 2, kSlow,   true,  kSvcdSystem, true,  8,  kInterlaced24,    true,  false, false},
  {"still PAL SVCD",    6973, "",                kVideoOnly,        kMpeg2, 704, 576, kInterlace,   3, 2, kVbrManual, 2520000, 9800000, 1150000,  2520000, 2520000, 65, 2520000, 114688, 0, 0, 1, kSlow,   true,  kSvcdSystem, true,  8,  kInterlaced24,    false, false, false},
  {"still NTSC SVCD",   6975, "",                kVideoOnly,        kMpeg2, 704, 480, kProgressive, 4, 2, kVbrManual, 2520000, 9800000, 1150000,  2520000, 2520000, 65, 2520000, 114688, 0, 0, 2, kSlow,   true,  kSvcdSystem, false, 44, kInterlaced24,    false, false, false},
  {"motion PAL VCD",    6986, "$$Video_CD_PAL",  kSystemVideoAudio, kMpeg1, 352, 288, kProgressive, 3, 8, kCbr,       1150000, 3000000, 11500000, 0,       3000000, 50, 3000000, 40960,  4, 2, 2, kSlow,   false, kVcdSystem,  true,  8,  kInterlaced24,    true,  true,  false},
  {"motion NTSC VCD",   6987, "$$Video_CD_NTSC", kSystemVideoAudio, kMpeg1, 352, 240, kProgressive, 4, 12, kCbr,      1150000, 3000000, 1150000,  0,       3000000, 50, 3000000, 40960,  5, 2, 2, kSlow,   false, kVcdSystem,  true,  8,  kInterlaced24,    true,  true,  false},
  {"still PAL VCD",     6945, "",                kSystemVideoOnly,  kMpeg1, 352, 288, kProgressive, 3, 8, kCbr,       8000000, 3000000, 11500000, 0,       3000000, 50, 3000000, 0,      0, 0, 2, kNormal, false, kVcdSystem,  false, 8,  kNonInterlaced24, true,  false, false},
  {"still NTSC VCD",    6947, "",                kSystemVideoOnly,  kMpeg1, 352, 240, kProgressive, 4, 12, kCbr,      8000000, 3000000, 11500000, 0,       3000000, 50, 3000000, 0,      0, 0, 2, kNormal, false, kVcdSystem,  false, 44, kNonInterlaced24, true,  false, true},
};
// clang-format on

const SetValues& Values(MenuBatchSet set) {
    // The enum value is the row index, so kSets must keep the order of MenuBatchSet: StillPalSvcd
    // is 2 and takes the third row, "still PAL SVCD". Nothing checks the range, and a value added
    // to the enum needs its row at the same position. The returned reference points into the
    // constant table and stays valid for the whole run of the program.
    return kSets[int(set)];
}

// Builds the property list of the one source a job has; MenuBatchJob puts it into Job.SourceList.
// These names start with "Video." or "Audio." and have no "Job." prefix, because they belong to
// the nested item. Besides the file name, only interlaceImage, sourceAspectRatio, autoType and
// autoForceIPict vary, and they come from the set's row.
BatchItem SourceItem(const SetValues& s, const QString& source) {
    const V no = V::Bool(false);
    // Settings behind a switch that is off are still listed with a value: noise reduction is
    // disabled, yet its strength 20 and range 1 are there, and the source range is disabled with
    // start 0 and end -1. DeinterlaceEx.List is given its length of 8 explicitly because its
    // second byte is zero; built from the literal alone, the QByteArray would end there and hold 1
    // byte instead of 8.
    BatchItem item{
        {"Video.SourceFileName", V::FileName(source)},
        {"Video.SourceRange.Enabled", no},
        {"Video.SourceRange.StartTime", V::Ext(0)},
        {"Video.SourceRange.EndTime", V::Ext(-1)},
        {"Video.InterlaceImage", V::Bool(s.interlaceImage)},
        {"Video.TopFieldFirst", no},
        {"Video.AspectRatio", V::Int(s.sourceAspectRatio)},
        {"Video.ImageArrange.ArrangeType",
         V::Ident("MPEGVideoConfig_ImageArrangeType_FullScreen_KeepAspectRatio")},
        {"Video.ImageArrange.Width", V::Int(320)},
        {"Video.ImageArrange.Height", V::Int(240)},
        {"Video.ImageArrange.FillColor", V::Int(0)},
        {"Video.EnableNoiseReduction", no},
        {"Video.NoiseReduction", V::Int(20)},
        {"Video.NoiseReductionRange", V::Int(1)},
        {"Video.NoiseReduction3D", V::Int(20)},
        {"Video.NoiseReduction3DHiCQ", no},
        {"Video.EnableEdgePower", no},
        {"Video.EdgePowerX", V::Int(0)},
        {"Video.EdgePowerY", V::Int(0)},
        {"Video.EdgePowerField", no},
        {"Video.EnableDeinterlace", no},
        {"Video.Deinterlace", V::Ident("VideoFilter_Deinterlace_None")},
        {"Video.DeinterlaceEx.Enabled", no},
        {"Video.DeinterlaceEx.FrameRate1", V::Int(4)},
        {"Video.DeinterlaceEx.FrameRate2", V::Int(5)},
        {"Video.DeinterlaceEx.AutoProcess", no},
        {"Video.DeinterlaceEx.AutoType", V::Ident(s.autoType)},
        {"Video.DeinterlaceEx.AutoDeinterlaceType",
         V::Ident("MPEGEncodeJob_Source_Video_DeinterlaceEx_Auto_Deinterlace_Force")},
        {"Video.DeinterlaceEx.AutoForceDeinterlaceType", V::Ident("VideoFilter_Deinterlace_None")},
        {"Video.DeinterlaceEx.AutoDeinterlaceThreshold", V::Int(600)},
        {"Video.DeinterlaceEx.List", V::Binary(QByteArray("\x06\0\0\0\0\0\0\0", 8))},
        {"Video.DeinterlaceEx.Cache", V::Binary({})},
        {"Video.Clipping.Enabled", no},
        {"Video.Clipping.Left", V::Int(0)},
        {"Video.Clipping.Right", V::Int(0)},
        {"Video.Clipping.Top", V::Int(0)},
        {"Video.Clipping.Bottom", V::Int(0)},
        {"Video.Clipping.LeftMask", no},
        {"Video.Clipping.RightMask", no},
        {"Video.Clipping.TopMask", no},
        {"Video.Clipping.BottomMask", no},
        {"Video.EnableGhostReduction", no},
        {"Video.GhostReduction", V::Collection()},
        {"Video.ColorCorrection.Enabled", no},
        {"Video.ColorCorrection.Brightness", V::Int(0)},
        {"Video.ColorCorrection.Contrast", V::Int(0)},
        {"Video.ColorCorrection.Gamma", V::Int(0)},
        {"Video.ColorCorrection.RedContrast", V::Int(0)},
        {"Video.ColorCorrection.BlueContrast", V::Int(0)},
        {"Video.ColorCorrection.EnableCustom", no},
        {"Video.ColorCorrection.Customs", V::Collection()},
        {"Video.EnableForceIPict", no},
        {"Video.ForceIPict", V::Collection()},
        {"Video.AutoForceIPict", V::Bool(s.autoForceIPict)},
        {"Video.Enable32Pulldown", no},
        {"Video.NoConvertFrameRate", no},
        {"Audio.SourceFileName", V::Str("")},
        {"Audio.SourceRange.Enabled", no},
        {"Audio.SourceRange.StartTime", V::Ext(0)},
        {"Audio.SourceRange.EndTime", V::Ext(-1)},
        {"Audio.Effect.Enabled", no},
        {"Audio.Effect.EnableVolume", no},
        {"Audio.Effect.Volume", V::Ext(1)},
        {"Audio.Effect.EnableFadeIn", no},
        {"Audio.Effect.FadeInTime", V::Int(500)},
        {"Audio.Effect.EnableFadeOut", no},
        {"Audio.Effect.FadeOutTime", V::Int(500)},
    };
    return item;
}

} // namespace

// Reduces the three choices to one of the eight sets. For example, a still menu for PAL on an SVCD
// gives StillPalSvcd, and the same menu on any other disc type gives StillPalVcd.
MenuBatchSet MenuBatchSetFor(bool still, TvSystem tv, DiscType disc) {
    // Only TvSystem::Pal selects a PAL set; any other value falls through to NTSC.
    const bool pal = tv == TvSystem::Pal;
    if (disc == DiscType::Svcd) {
        if (still) {
            return pal ? MenuBatchSet::StillPalSvcd : MenuBatchSet::StillNtscSvcd;
        }
        return pal ? MenuBatchSet::MotionPalSvcd : MenuBatchSet::MotionNtscSvcd;
    }
    // Reached for every disc type except Svcd, so a new DiscType value would get the VCD sets
    // unless it is given a branch of its own.
    if (still) {
        return pal ? MenuBatchSet::StillPalVcd : MenuBatchSet::StillNtscVcd;
    }
    return pal ? MenuBatchSet::MotionPalVcd : MenuBatchSet::MotionNtscVcd;
}

// Latin-1 is enough because the names in kSets are plain ASCII. The result is a copy, so the
// caller does not depend on the table.
QString MenuBatchSetName(MenuBatchSet set) {
    return QString::fromLatin1(Values(set).name);
}

// MenuBatchFile passes this number to BatchFileWithJobs once for the whole file, however many jobs
// the file holds.
quint32 MenuBatchDataSize(MenuBatchSet set) {
    return Values(set).dataSize;
}

// Fills the full property table of one job: what differs between sets comes from the row, the two
// file names from the arguments, and the rest is written here as constants. The names are only
// stored; whether the source exists is not checked. A value that has to differ between sets
// belongs in SetValues, since a constant changed here changes all eight sets.
BatchItem MenuBatchJob(MenuBatchSet set, const QString& source, const QString& output) {
    const SetValues& s = Values(set);
    const V no = V::Bool(false);
    // Used for DisplayWidth_ReadOnly and DisplayHeight_ReadOnly alone, which are read-only in
    // every set, whether it is locked or not.
    const V yes = V::Bool(true);
    // Drives most _ReadOnly flags of the fields a VCD preset fixes, such as stream type, size,
    // frame rate, rate control mode and VBV buffer, and also Audio.CantUseMono. Flags written with
    // `no` stay editable even in a locked set, for example the encode mode and the GOP's frame
    // counts.
    const V locked = V::Bool(s.locked);
    // Audio settings are part of every job, also of the sets whose output stream type is video
    // only. The quantiser matrices are the same for MPEG-1 and MPEG-2 sets. The AVI and Wave
    // sections are filled although OutputFileType is MPEG, and their three binary values are four
    // zero bytes each, which is not the same as an empty value. Job.SourceList gets exactly one
    // item, so a job never joins several sources.
    BatchItem item{
        {"Job.MPEG.Text", V::Str(s.text)},
        {"Job.MPEG.Description", V::Str("")},
        {"Job.MPEG.OutputStreamType", V::Ident(s.outputStreamType)},
        {"Job.MPEG.OutputStreamType_ReadOnly", locked},
        {"Job.MPEG.Video.StreamType", V::Ident(s.videoStreamType)},
        {"Job.MPEG.Video.StreamType_ReadOnly", locked},
        {"Job.MPEG.Video.Width", V::Int(s.width)},
        {"Job.MPEG.Video.Width_ReadOnly", locked},
        {"Job.MPEG.Video.Height", V::Int(s.height)},
        {"Job.MPEG.Video.Height_ReadOnly", locked},
        {"Job.MPEG.Video.YUVFormat", V::Int(1)},
        {"Job.MPEG.Video.YUVFormat_ReadOnly", locked},
        {"Job.MPEG.Video.DC_prec", V::Int(0)},
        {"Job.MPEG.Video.DC_prec_ReadOnly", locked},
        {"Job.MPEG.Video.VideoEncodeMode", V::Ident(s.encodeMode)},
        {"Job.MPEG.Video.VideoEncodeMode_ReadOnly", no},
        {"Job.MPEG.Video.VideoEncodeMode_CantSelExtType", no},
        {"Job.MPEG.Video.FrameRate", V::Int(s.frameRate)},
        {"Job.MPEG.Video.FrameRate_ReadOnly", locked},
        {"Job.MPEG.Video.AspectRatio", V::Int(s.aspectRatio)},
        {"Job.MPEG.Video.AspectRatio_ReadOnly", locked},
        {"Job.MPEG.Video.RateControlMode", V::Ident(s.rateControl)},
        {"Job.MPEG.Video.RateControlMode_ReadOnly", locked},
        {"Job.MPEG.Video.MaxBitRate", V::Int(0)},
        {"Job.MPEG.Video.MaxBitRate_ReadOnly", no},
        {"Job.MPEG.Video.CBR_BitRate", V::Int(s.cbrBitRate)},
        {"Job.MPEG.Video.MVBR_MaxBitRate", V::Int(s.mvbrMaxBitRate)},
        {"Job.MPEG.Video.MVBR_MinBitRate", V::Int(0)},
        {"Job.MPEG.Video.MVBR_Quality_P", V::Ext(0)},
        {"Job.MPEG.Video.MVBR_Quality_B", V::Ext(20)},
        {"Job.MPEG.Video.MVBR_EnablePadding", no},
        {"Job.MPEG.Video.VBR_AvgBitRate", V::Int(s.vbrAvgBitRate)},
        {"Job.MPEG.Video.VBR_MaxBitRate", V::Int(s.vbrMaxBitRate)},
        {"Job.MPEG.Video.VBR_MinBitRate", V::Int(0)},
        {"Job.MPEG.Video.VBR_EnablePadding", no},
        {"Job.MPEG.Video.AVBR_Quality", V::Ext(50)},
        {"Job.MPEG.Video.AVBR_MaxBitRate", V::Int(s.avbrMaxBitRate)},
        {"Job.MPEG.Video.AVBR_MinBitRate", V::Int(0)},
        {"Job.MPEG.Video.AVBR_EnablePadding", no},
        {"Job.MPEG.Video.CQ_Quality", V::Ext(s.cqQuality)},
        {"Job.MPEG.Video.CQ_Quality_P", V::Ext(0)},
        {"Job.MPEG.Video.CQ_Quality_B", V::Ext(20)},
        {"Job.MPEG.Video.CQ_MaxBitRate", V::Int(s.cqMaxBitRate)},
        {"Job.MPEG.Video.CQ_MinBitRate", V::Int(0)},
        {"Job.MPEG.Video.CQ_EnablePadding", no},
        {"Job.MPEG.Video.VBVBufferSize", V::Int(s.vbvBufferSize)},
        {"Job.MPEG.Video.VBVBufferSize_ReadOnly", locked},
        {"Job.MPEG.Video.GOP_SeqHeaderInterval", V::Int(1)},
        {"Job.MPEG.Video.GOP_SeqHeaderInterval_ReadOnly", locked},
        {"Job.MPEG.Video.GOP_I_FrameCount", V::Int(1)},
        {"Job.MPEG.Video.GOP_I_FrameCount_ReadOnly", no},
        {"Job.MPEG.Video.GOP_P_FrameCount", V::Int(s.gopP)},
        {"Job.MPEG.Video.GOP_P_FrameCount_ReadOnly", no},
        {"Job.MPEG.Video.GOP_B_FrameCount", V::Int(s.gopB)},
        {"Job.MPEG.Video.GOP_B_FrameCount_ReadOnly", no},
        {"Job.MPEG.Video.GOP_BitStreamForEdit", no},
        {"Job.MPEG.Video.GOP_BitStreamForEdit_ReadOnly", no},
        {"Job.MPEG.Video.QuantizeMatrix_Intra_ReadOnly", no},
        {"Job.MPEG.Video.QuantizeMatrix_NonIntra_ReadOnly", no},
        {"Job.MPEG.Video.Profile", V::Int(4)},
        {"Job.MPEG.Video.Profile_ReadOnly", no},
        {"Job.MPEG.Video.Level", V::Int(8)},
        {"Job.MPEG.Video.Level_ReadOnly", no},
        {"Job.MPEG.Video.VideoFormat", V::Int(s.videoFormat)},
        {"Job.MPEG.Video.VideoFormat_ReadOnly", no},
        {"Job.MPEG.Video.DisplayWidth", V::Int(0)},
        {"Job.MPEG.Video.DisplayWidth_ReadOnly", yes},
        {"Job.MPEG.Video.DisplayHeight", V::Int(0)},
        {"Job.MPEG.Video.DisplayHeight_ReadOnly", yes},
        {"Job.MPEG.Video.MotionSearchSpeed", V::Ident(s.motionSearch)},
        {"Job.MPEG.Video.MotionSearch_AlwaysHalfPel", no},
        {"Job.MPEG.Video.UseFloatDCT", no},
        {"Job.MPEG.Video.QuantizeMode", no},
        {"Job.MPEG.Video.QuantizeModeVal_Intra", V::Int(35)},
        {"Job.MPEG.Video.QuantizeModeVal_NonIntra", V::Int(35)},
        {"Job.MPEG.Video.YUVBasicYCbCr", no},
        {"Job.MPEG.Video.QuantizeMatrix_Intra", V::Binary(IntraQuantiserMatrix())},
        {"Job.MPEG.Video.QuantizeMatrix_NonIntra", V::Binary(NonIntraQuantiserMatrix())},
        {"Job.MPEG.Audio.StreamType", V::Ident("MPEGAudioEncoder_StreamType_MPEG1_Layer2")},
        {"Job.MPEG.Audio.StreamType_ReadOnly", locked},
        {"Job.MPEG.Audio.SamplingFrequency", V::Int(44100)},
        {"Job.MPEG.Audio.SamplingFrequency_ReadOnly", locked},
        {"Job.MPEG.Audio.ChannelMode", V::Int(0)},
        {"Job.MPEG.Audio.ChannelMode_ReadOnly", no},
        {"Job.MPEG.Audio.CantUseMono", locked},
        {"Job.MPEG.Audio.BitRate", V::Int(224000)},
        {"Job.MPEG.Audio.BitRate_ReadOnly", locked},
        {"Job.MPEG.Audio.CalcCRC", V::Bool(s.calcCrc)},
        {"Job.MPEG.Audio.CalcCRC_ReadOnly", no},
        {"Job.MPEG.Audio.OriginalFlag", no},
        {"Job.MPEG.Audio.OriginalFlag_ReadOnly", no},
        {"Job.MPEG.Audio.CopyrightFlag", no},
        {"Job.MPEG.Audio.CopyrightFlag_ReadOnly", no},
        {"Job.MPEG.Audio.PrivateFlag", no},
        {"Job.MPEG.Audio.PrivateFlag_ReadOnly", no},
        {"Job.MPEG.Audio.EmphasisType", V::Int(0)},
        {"Job.MPEG.Audio.EmphasisType_ReadOnly", no},
        {"Job.MPEG.System.StreamType", V::Ident(s.systemStreamType)},
        {"Job.MPEG.System.StreamType_ReadOnly", locked},
        {"Job.MPEG.System.CommentText", V::Str("")},
        {"Job.MPEG.System.EnableCommentText", no},
        {"Job.SourceList", V::Collection({SourceItem(s, source)})},
        {"Job.OutputFileName", V::FileName(output)},
        {"Job.OutputFileType", V::Ident("MPEGEncodeJob_OutputFileType_MPEG")},
        {"Job.OutputConfig_AVI.OutputFileName", V::Str("")},
        {"Job.OutputConfig_AVI.EnableVideo", no},
        {"Job.OutputConfig_AVI.VideoCodecHandler", V::Int(0)},
        {"Job.OutputConfig_AVI.VideoKeyFrameRate", V::Int(0)},
        {"Job.OutputConfig_AVI.VideoDataRate", V::Int(0)},
        {"Job.OutputConfig_AVI.VideoQuality", V::Int(0)},
        {"Job.OutputConfig_AVI.VideoEnableForceKeyFrame", no},
        {"Job.OutputConfig_AVI.VideoEnableForceCopyFrame", no},
        {"Job.OutputConfig_AVI.EnableAudio", no},
        {"Job.OutputConfig_AVI.InterleaveFrames", V::Int(0)},
        {"Job.OutputConfig_AVI.VideoCodecConfig", V::Binary(QByteArray(4, '\0'))},
        {"Job.OutputConfig_AVI.AudioFormat", V::Binary(QByteArray(4, '\0'))},
        {"Job.OutputConfig_Wave.OutputFileName", V::Str("")},
        {"Job.OutputConfig_Wave.Format", V::Binary(QByteArray(4, '\0'))},
        {"Job.OutputConfig_Graphic.OutputType",
         V::Ident("MPEGEncodeJob_OutputGraphicConfig_OutputType_BMP")},
        {"Job.OutputConfig_Graphic.OutputFileName", V::Str("")},
        {"Job.OutputConfig_Graphic.JPEGCompressionQuality", V::Int(80)},
        {"Encoded", no},
        {"InformationText", V::Str("")},
    };
    return item;
}

// All jobs of one file share a set, because the header size and the trailing byte belong to the
// set and not to a job. Menus of different kinds therefore need separate files.
BatchFile MenuBatchFile(MenuBatchSet set, const std::vector<MenuBatchNames>& jobs) {
    std::vector<BatchItem> items;
    items.reserve(jobs.size());
    // The items keep the order of `jobs`. Duplicates are not filtered out: two entries with the
    // same output become two jobs writing the same file.
    for (const MenuBatchNames& j : jobs) {
        items.push_back(MenuBatchJob(set, j.source, j.output));
    }
    // The items are moved into the call, so `items` must not be used after this line.
    BatchFile file = BatchFileWithJobs(MenuBatchDataSize(set), std::move(items));
    // Depends on the set alone, so the byte is added once per file, after all its jobs, and not
    // once per job.
    if (Values(set).extraByte) {
        file.trailing = QByteArray(1, '\x12');
    }
    return file;
}

} // namespace pelm
