/*
 * Builds the property tables of two encoder jobs and wraps each as a batch file. WaveBatchJob and
 * ConvertBatchJob both call AudioJob, which appends rows through Rows and nests the table from
 * SourceItem as the single entry of "Job.SourceList"; BatchFileWithJobs then puts the finished job
 * into a file's job list. One run of rows serves both jobs, so names and order are the same in
 * both and only the values differ. The rows are encoded in the order they are appended, so moving
 * a line here moves bytes in the file.
 */
#include "production/AudioBatchJobs.h"

#include "platform/StrUtils.h"

#include <optional>

namespace pelm {

namespace {

using V = BatchValue;

// Packs each entry into one byte, so entries must lie in 0 to 255; the largest used here is 83.
QByteArray Matrix(std::initializer_list<int> entries) {
    QByteArray b;
    for (int e : entries) {
        b.append(char(e));
    }
    return b;
}

// Selects which of the two values of a row is taken; the same kind has to reach AudioJob and
// SourceItem, or the nested table would mix the columns.
enum class Job { Wave, Convert };

// Appends rows of one job kind: a row holds the WAV job's value and, where the
// conversion differs, the conversion's value. A read-only row is followed by a
// row of the same name plus "_ReadOnly" that is false.
class Rows {
public:
    // Keeps a reference to `item`, so the table must outlive this object; rows go straight into it
    // and nothing has to be finished at the end.
    Rows(BatchItem& item, Job job) : item_(item), job_(job) {}

    // Without a second value both jobs get `wave`. With one, as in "Job.MPEG.Video.Width", the WAV
    // job gets 480 and the conversion 352.
    void add(const char* name, const V& wave, const std::optional<V>& convert = std::nullopt) {
        // The test on `convert` asks whether a value was given, not what it holds, so a given
        // V::Ext(0) still replaces the WAV value.
        item_.push_back({name, job_ == Job::Convert && convert ? *convert : wave});
    }
    // Makes two rows from one call: "Job.MPEG.Video.Width" is followed at once by
    // "Job.MPEG.Video.Width_ReadOnly". The flag is the same for both jobs.
    void addR(const char* name, const V& wave, const std::optional<V>& convert = std::nullopt) {
        add(name, wave, convert);
        // The name becomes a QByteArray first because two plain C strings cannot be joined with +.
        item_.push_back({QByteArray(name) + "_ReadOnly", V::Bool(false)});
    }

private:
    BatchItem& item_;
    Job job_;
};

// These shared values are built during program start, so no initialiser of a global in another
// source file may build a job: the order between source files is not fixed.
const V kEmpty = V::Str("");
const V kFalse = V::Bool(false);
const V kTrue = V::Bool(true);

// The table for the one source of a job. The same MPEG name goes in twice, as the video and as the
// audio source.
BatchItem SourceItem(Job job, const QString& mpeg) {
    BatchItem item;
    Rows r(item, job);
    r.add("Video.SourceFileName", V::FileName(mpeg));
    r.add("Video.SourceRange.Enabled", kFalse);
    // V::Ext is used although the number is whole: V::Int(112) would give the row a one-byte
    // integer type instead of the ten-byte extended one. The conversion has the pair 0 and -1
    // where the WAV job has 112 twice, and the range is switched off in both.
    r.add("Video.SourceRange.StartTime", V::Ext(112), V::Ext(0));
    r.add("Video.SourceRange.EndTime", V::Ext(112), V::Ext(-1));
    r.add("Video.InterlaceImage", kTrue);
    r.add("Video.TopFieldFirst", kFalse);
    r.add("Video.AspectRatio", V::Int(13));
    r.add("Video.ImageArrange.ArrangeType",
          V::Ident("MPEGVideoConfig_ImageArrangeType_Center_KeepAspectRatio"),
          V::Ident("MPEGVideoConfig_ImageArrangeType_FullScreen"));
    // V::Int picks the width from the value: 320 is above 127 and takes two bytes, while the 13 of
    // the aspect ratio takes one.
    r.add("Video.ImageArrange.Width", V::Int(320));
    r.add("Video.ImageArrange.Height", V::Int(240));
    r.add("Video.ImageArrange.FillColor", V::Int(0));
    r.add("Video.EnableNoiseReduction", kFalse);
    r.add("Video.NoiseReduction", V::Int(20));
    r.add("Video.NoiseReductionRange", V::Int(1));
    r.add("Video.NoiseReduction3D", V::Int(20));
    r.add("Video.NoiseReduction3DHiCQ", kFalse);
    r.add("Video.EnableEdgePower", kFalse);
    r.add("Video.EdgePowerX", V::Int(0));
    r.add("Video.EdgePowerY", V::Int(0));
    r.add("Video.EdgePowerField", kFalse);
    r.add("Video.EnableDeinterlace", kFalse);
    r.add("Video.Deinterlace", V::Ident("VideoFilter_Deinterlace_None"));
    r.add("Video.DeinterlaceEx.Enabled", kFalse);
    r.add("Video.DeinterlaceEx.FrameRate1", V::Int(4));
    r.add("Video.DeinterlaceEx.FrameRate2", V::Int(5));
    r.add("Video.DeinterlaceEx.AutoProcess", kFalse);
    r.add("Video.DeinterlaceEx.AutoType",
          V::Ident("MPEGEncodeJob_Source_Video_DeinterlaceEx_AutoType_24fps_Interlace"));
    r.add("Video.DeinterlaceEx.AutoDeinterlaceType",
          V::Ident("MPEGEncodeJob_Source_Video_DeinterlaceEx_Auto_Deinterlace_Force"));
    r.add("Video.DeinterlaceEx.AutoForceDeinterlaceType", V::Ident("VideoFilter_Deinterlace_None"));
    r.add("Video.DeinterlaceEx.AutoDeinterlaceThreshold", V::Int(600));
    // The length 8 is given because the text holds zero bytes; without it the array would end
    // before the first of them and keep a single byte.
    r.add("Video.DeinterlaceEx.List", V::Binary(QByteArray("\x06\0\0\0\0\0\0\0", 8)));
    r.add("Video.DeinterlaceEx.Cache", V::Binary({}));
    r.add("Video.Clipping.Enabled", kFalse);
    r.add("Video.Clipping.Left", V::Int(0));
    r.add("Video.Clipping.Right", V::Int(0));
    r.add("Video.Clipping.Top", V::Int(0));
    r.add("Video.Clipping.Bottom", V::Int(0));
    r.add("Video.Clipping.LeftMask", kFalse);
    r.add("Video.Clipping.RightMask", kFalse);
    r.add("Video.Clipping.TopMask", kFalse);
    r.add("Video.Clipping.BottomMask", kFalse);
    r.add("Video.EnableGhostReduction", kFalse);
    // An empty collection is still a row: its name and type are written, followed at once by the
    // end mark of the list.
    r.add("Video.GhostReduction", V::Collection());
    r.add("Video.ColorCorrection.Enabled", kFalse);
    r.add("Video.ColorCorrection.Brightness", V::Int(0));
    r.add("Video.ColorCorrection.Contrast", V::Int(0));
    r.add("Video.ColorCorrection.Gamma", V::Int(0));
    r.add("Video.ColorCorrection.RedContrast", V::Int(0));
    r.add("Video.ColorCorrection.BlueContrast", V::Int(0));
    r.add("Video.ColorCorrection.EnableCustom", kFalse);
    r.add("Video.ColorCorrection.Customs", V::Collection());
    r.add("Video.EnableForceIPict", kFalse);
    r.add("Video.ForceIPict", V::Collection());
    r.add("Video.AutoForceIPict", kTrue);
    r.add("Video.Enable32Pulldown", kFalse);
    r.add("Video.NoConvertFrameRate", kFalse);
    r.add("Audio.SourceFileName", V::FileName(mpeg));
    r.add("Audio.SourceRange.Enabled", kFalse);
    r.add("Audio.SourceRange.StartTime", V::Ext(112), V::Ext(0));
    r.add("Audio.SourceRange.EndTime", V::Ext(112), V::Ext(-1));
    r.add("Audio.Effect.Enabled", kFalse);
    r.add("Audio.Effect.EnableVolume", kFalse);
    r.add("Audio.Effect.Volume", V::Ext(1));
    r.add("Audio.Effect.EnableFadeIn", kFalse);
    r.add("Audio.Effect.FadeInTime", V::Int(500));
    r.add("Audio.Effect.EnableFadeOut", kFalse);
    r.add("Audio.Effect.FadeOutTime", V::Int(500));
    return item;
}

// `output` lands in a different row for each job: "Job.OutputConfig_Wave.OutputFileName" for the
// WAV job, "Job.OutputFileName" for the conversion. `bitRate` matters to the conversion alone; the
// WAV job takes the fixed 192000. Its four-byte form keeps the row's size the same for every rate,
// where V::Int would shrink a 0 to one byte.
BatchItem AudioJob(Job job, const QString& mpeg, const QString& output, qint64 bitRate) {
    BatchItem item;
    Rows r(item, job);
    r.add("Job.MPEG.Text", kEmpty);
    r.add("Job.MPEG.Description", kEmpty);
    r.addR("Job.MPEG.OutputStreamType", V::Ident("MPEG_OutputStreamType_System_VideoAudio"),
           V::Ident("MPEG_OutputStreamType_AudioOnly"));
    r.addR("Job.MPEG.Video.StreamType", V::Ident("MPEGVideoEncoder_StreamType_MPEG1"));
    r.addR("Job.MPEG.Video.Width", V::Int(480), V::Int(352));
    r.addR("Job.MPEG.Video.Height", V::Int(576), V::Int(288));
    r.addR("Job.MPEG.Video.YUVFormat", V::Int(1));
    r.addR("Job.MPEG.Video.DC_prec", V::Int(0));
    r.addR("Job.MPEG.Video.VideoEncodeMode",
           V::Ident("MPEGVideoEncoder_VideoEncodeMode_Interlace"));
    r.add("Job.MPEG.Video.VideoEncodeMode_CantSelExtType", kFalse);
    r.addR("Job.MPEG.Video.FrameRate", V::Int(3));
    r.addR("Job.MPEG.Video.AspectRatio", V::Int(1), V::Int(8));
    r.addR("Job.MPEG.Video.RateControlMode", V::Ident("MPEGVideoEncoder_RateControlMode_CBR"));
    r.addR("Job.MPEG.Video.MaxBitRate", V::Int(0));
    r.add("Job.MPEG.Video.CBR_BitRate", V::Int(1150000));
    r.add("Job.MPEG.Video.MVBR_MaxBitRate", V::Int(3000000));
    r.add("Job.MPEG.Video.MVBR_MinBitRate", V::Int(0));
    r.add("Job.MPEG.Video.MVBR_Quality_P", V::Ext(0));
    r.add("Job.MPEG.Video.MVBR_Quality_B", V::Ext(20));
    r.add("Job.MPEG.Video.MVBR_EnablePadding", kFalse);
    r.add("Job.MPEG.Video.VBR_AvgBitRate", V::Int(11500000));
    r.add("Job.MPEG.Video.VBR_MaxBitRate", V::Int(0));
    r.add("Job.MPEG.Video.VBR_MinBitRate", V::Int(0));
    r.add("Job.MPEG.Video.VBR_EnablePadding", kFalse);
    r.add("Job.MPEG.Video.AVBR_Quality", V::Ext(50));
    r.add("Job.MPEG.Video.AVBR_MaxBitRate", V::Int(3000000));
    r.add("Job.MPEG.Video.AVBR_MinBitRate", V::Int(0));
    r.add("Job.MPEG.Video.AVBR_EnablePadding", kFalse);
    r.add("Job.MPEG.Video.CQ_Quality", V::Ext(50));
    r.add("Job.MPEG.Video.CQ_Quality_P", V::Ext(0));
    r.add("Job.MPEG.Video.CQ_Quality_B", V::Ext(20));
    r.add("Job.MPEG.Video.CQ_MaxBitRate", V::Int(3000000));
    r.add("Job.MPEG.Video.CQ_MinBitRate", V::Int(0));
    r.add("Job.MPEG.Video.CQ_EnablePadding", kFalse);
    // 40960 needs the four-byte form although it would fit two unsigned bytes: two-byte integers
    // are signed here and would read back as -24576. The sampling frequency 44100 is stored in
    // four bytes for the same reason.
    r.addR("Job.MPEG.Video.VBVBufferSize", V::Int(40960));
    r.addR("Job.MPEG.Video.GOP_SeqHeaderInterval", V::Int(1));
    r.addR("Job.MPEG.Video.GOP_I_FrameCount", V::Int(1));
    r.addR("Job.MPEG.Video.GOP_P_FrameCount", V::Int(5));
    r.addR("Job.MPEG.Video.GOP_B_FrameCount", V::Int(2));
    r.addR("Job.MPEG.Video.GOP_BitStreamForEdit", kFalse);
    // The flags of the two matrices are added by hand because their values follow further down,
    // after other rows; addR would put value and flag side by side.
    r.add("Job.MPEG.Video.QuantizeMatrix_Intra_ReadOnly", kFalse);
    r.add("Job.MPEG.Video.QuantizeMatrix_NonIntra_ReadOnly", kFalse);
    r.addR("Job.MPEG.Video.Profile", V::Int(4));
    r.addR("Job.MPEG.Video.Level", V::Int(8));
    r.addR("Job.MPEG.Video.VideoFormat", V::Int(2));
    r.addR("Job.MPEG.Video.DisplayWidth", V::Int(0));
    r.addR("Job.MPEG.Video.DisplayHeight", V::Int(0));
    r.add("Job.MPEG.Video.MotionSearchSpeed",
          V::Ident("MPEGVideoEncoder_MotionSearchSpeed_MotionEstimate"));
    r.add("Job.MPEG.Video.MotionSearch_AlwaysHalfPel", kFalse);
    r.add("Job.MPEG.Video.UseFloatDCT", kFalse);
    r.add("Job.MPEG.Video.QuantizeMode", kFalse);
    r.add("Job.MPEG.Video.QuantizeModeVal_Intra", V::Int(35));
    r.add("Job.MPEG.Video.QuantizeModeVal_NonIntra", V::Int(35));
    r.add("Job.MPEG.Video.YUVBasicYCbCr", kFalse);
    // A binary value carries its own four-byte length, here 64, before the matrix bytes.
    r.add("Job.MPEG.Video.QuantizeMatrix_Intra", V::Binary(IntraQuantiserMatrix()));
    r.add("Job.MPEG.Video.QuantizeMatrix_NonIntra", V::Binary(NonIntraQuantiserMatrix()));
    r.addR("Job.MPEG.Audio.StreamType", V::Ident("MPEGAudioEncoder_StreamType_MPEG1_Layer2"));
    r.addR("Job.MPEG.Audio.SamplingFrequency", V::Int(44100));
    r.addR("Job.MPEG.Audio.ChannelMode", V::Int(0));
    r.add("Job.MPEG.Audio.CantUseMono", kFalse);
    // The conversion's bit rate always takes the four-byte form, whatever its value.
    r.addR("Job.MPEG.Audio.BitRate", V::Int(192000), V::Int32(bitRate));
    r.addR("Job.MPEG.Audio.CalcCRC", kFalse);
    r.addR("Job.MPEG.Audio.OriginalFlag", kFalse);
    r.addR("Job.MPEG.Audio.CopyrightFlag", kFalse);
    r.addR("Job.MPEG.Audio.PrivateFlag", kFalse);
    r.addR("Job.MPEG.Audio.EmphasisType", V::Int(0));
    r.addR("Job.MPEG.System.StreamType", V::Ident("MPEGSystemEncoder_StreamType_MPEG1_VideoCD"));
    r.add("Job.MPEG.System.CommentText", kEmpty);
    r.add("Job.MPEG.System.EnableCommentText", kFalse);
    // Passing `job` on makes the source table take the same column as this one.
    r.add("Job.SourceList", V::Collection({SourceItem(job, mpeg)}));
    // The WAV job keeps its template's MPEG output name, which it never writes.
    r.add("Job.OutputFileName", V::Str("D:\\voya7.mpg"), V::FileName(output));
    // Must agree with the row that receives `output`: WAVE goes with the wave file name, MPEG with
    // the main output name.
    r.add("Job.OutputFileType", V::Ident("MPEGEncodeJob_OutputFileType_WAVE"),
          V::Ident("MPEGEncodeJob_OutputFileType_MPEG"));
    r.add("Job.OutputConfig_AVI.OutputFileName", kEmpty);
    r.add("Job.OutputConfig_AVI.EnableVideo", kFalse);
    r.add("Job.OutputConfig_AVI.VideoCodecHandler", V::Int(0));
    r.add("Job.OutputConfig_AVI.VideoKeyFrameRate", V::Int(0));
    r.add("Job.OutputConfig_AVI.VideoDataRate", V::Int(0));
    r.add("Job.OutputConfig_AVI.VideoQuality", V::Int(0));
    r.add("Job.OutputConfig_AVI.VideoEnableForceKeyFrame", kFalse);
    r.add("Job.OutputConfig_AVI.VideoEnableForceCopyFrame", kFalse);
    r.add("Job.OutputConfig_AVI.EnableAudio", kFalse);
    r.add("Job.OutputConfig_AVI.InterleaveFrames", V::Int(0));
    // Count and fill character: a block of four zero bytes, which is not the same as an empty
    // block, since its stored length is 4.
    r.add("Job.OutputConfig_AVI.VideoCodecConfig", V::Binary(QByteArray(4, '\0')));
    r.add("Job.OutputConfig_AVI.AudioFormat", V::Binary(QByteArray(4, '\0')));
    // The reverse of "Job.OutputFileName": here the WAV job has the caller's file and the
    // conversion a fixed text. FileName converts to the file system's encoding, while Str takes
    // its bytes as they are.
    r.add("Job.OutputConfig_Wave.OutputFileName", V::FileName(output), V::Str("F:\\voy12.wav"));
    r.add("Job.OutputConfig_Wave.Format", V::Binary(QByteArray(4, '\0')));
    r.add("Job.OutputConfig_Graphic.OutputType",
          V::Ident("MPEGEncodeJob_OutputGraphicConfig_OutputType_BMP"));
    r.add("Job.OutputConfig_Graphic.OutputFileName", V::Str("C:\\PELM.neu\\seq\\voya7.bmp"),
          kEmpty);
    r.add("Job.OutputConfig_Graphic.JPEGCompressionQuality", V::Int(80));
    r.add("Encoded", kFalse);
    r.add("InformationText", kEmpty);
    return item;
}

} // namespace

// Built on the first call and kept until the program ends, so the reference stays valid. The entry
// of row r and column c is at 8 * r + c. The order matters, as the matrix is not symmetric: index
// 4 (row 0, column 4) holds 26, index 32 (row 4, column 0) holds 22.
const QByteArray& IntraQuantiserMatrix() {
    static const QByteArray m = Matrix(
        {8,  16, 19, 22, 26, 27, 29, 34, 16, 16, 22, 24, 27, 29, 34, 37, 19, 22, 26, 27, 29, 34,
         34, 38, 22, 22, 26, 27, 29, 34, 37, 40, 22, 26, 27, 29, 32, 35, 40, 48, 26, 27, 29, 32,
         35, 40, 48, 58, 26, 27, 29, 34, 38, 46, 56, 69, 27, 29, 35, 38, 46, 56, 69, 83});
    return m;
}

// Kept like the intra matrix, with the same 64 entries in count. This one is symmetric, so
// exchanging rows and columns would leave the bytes unchanged.
const QByteArray& NonIntraQuantiserMatrix() {
    static const QByteArray m = Matrix(
        {16, 17, 18, 19, 20, 21, 22, 23, 17, 18, 19, 20, 21, 22, 23, 24, 18, 19, 20, 21, 22, 23,
         24, 25, 19, 20, 21, 22, 23, 24, 26, 27, 20, 21, 22, 23, 25, 26, 27, 28, 21, 22, 23, 24,
         26, 27, 28, 30, 22, 23, 24, 26, 27, 28, 30, 31, 23, 24, 25, 27, 28, 30, 31, 33});
    return m;
}

// MpaBitRate accepts exactly these texts, so a rate added here is at once valid there; an entry
// must be a plain whole number for the conversion to work.
const QStringList& MpaBitRateEntries() {
    static const QStringList entries = {"64",  "96",  "112", "128", "160",
                                        "192", "224", "256", "320", "384"};
    return entries;
}

// The text is looked up before it is converted, so toInt only sees known numbers: "192" gives
// 192000, while "100", "192 " with a space and an empty text give 0.
qint64 MpaBitRate(const QString& entry) {
    return MpaBitRateEntries().contains(entry) ? qint64(entry.toInt()) * 1000 : 0;
}

// The 0 passed as bit rate does not reach the file, because the WAV column has its own rate. The
// data size is the fixed constant and is not counted from the table, so longer names leave it as
// it is.
BatchFile WaveBatchJob(const QString& mpeg, const QString& wav) {
    return BatchFileWithJobs(kWaveJobDataSize, {AudioJob(Job::Wave, mpeg, wav, 0)});
}

// `bitRate` is in bit/s, as MpaBitRate returns it, so the entry "128" has to arrive as 128000.
BatchFile ConvertBatchJob(const QString& mpeg, const QString& output, qint64 bitRate) {
    return BatchFileWithJobs(kConvertJobDataSize, {AudioJob(Job::Convert, mpeg, output, bitRate)});
}

// The parts are simply joined: "/tmp/a/" gives "/tmp/a/pelm.tbe", but "/tmp/a" would give
// "/tmp/apelm.tbe". The name is fixed, so two jobs using one folder share one file.
QString BatchFileName(const QString& tempDir) {
    return tempDir + QStringLiteral("pelm.tbe");
}

// Takes the path from BatchFileName so that the encoder is given the same name the batch file is
// stored under; the quoting keeps a folder with spaces in one argument.
QString BatchRunParameters(const QString& tempDir) {
    return Trim(QStringLiteral("/batch ") + QuoteArgument(BatchFileName(tempDir)));
}

} // namespace pelm
