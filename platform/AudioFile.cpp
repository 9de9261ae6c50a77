/*
 * Decodes a file's best audio stream to interleaved float at its own rate, trims it to the stated
 * duration, and only then resamples the whole buffer if the rates differ. Packets go into the
 * decoder and frames come out until it is drained. Both the format converter and the resampler run
 * through `convert`, which appends to a vector and is called a last time without input to flush.
 * Smart pointers free the FFmpeg objects on the early returns.
 */
#include "platform/AudioFile.h"

#include <cmath>
#include <memory>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/opt.h>
#include <libswresample/swresample.h>
}

namespace velm {
namespace {

// FFmpeg's free functions take the address of a pointer and null it. Here that is the operator's
// own copy, which is enough because unique_ptr gives up its pointer itself; the deleters below
// work the same way.
struct FormatClose {
  void operator()(AVFormatContext* f) const { avformat_close_input(&f); }
};
struct CodecFree {
  void operator()(AVCodecContext* c) const { avcodec_free_context(&c); }
};
struct SwrFree {
  void operator()(SwrContext* s) const { swr_free(&s); }
};
struct PacketFree {
  void operator()(AVPacket* p) const { av_packet_free(&p); }
};
struct FrameFree {
  void operator()(AVFrame* f) const { av_frame_free(&f); }
};
using SwrPtr = std::unique_ptr<SwrContext, SwrFree>;
// A channel layout can own heap memory, so it is released at the end of the scope and cannot be
// copied, as two copies would free it twice.
struct Layout {
  AVChannelLayout l{};
  Layout() = default;
  Layout(const Layout&) = delete;
  Layout& operator=(const Layout&) = delete;
  ~Layout() { av_channel_layout_uninit(&l); }
};

std::string avError(int code) {
  char buf[AV_ERROR_MAX_STRING_SIZE] = {};
  av_strerror(code, buf, sizeof buf);
  return buf;
}

// Appends what `swr` gives for `in` (nullptr flushes) to `out` as interleaved float.
bool convert(SwrContext* swr, const std::uint8_t** in, int inFrames, int channels, std::vector<float>& out) {
  // An upper bound that includes samples still held in the converter. The vector grows to it and
  // shrinks to what really came: with 200 stereo floats present, room 1040 and got 1024, it goes
  // to 2280 and back to 2248.
  const int room = swr_get_out_samples(swr, inFrames);
  if (room < 0) return false;
  const std::size_t at = out.size();
  out.resize(at + static_cast<std::size_t>(room) * static_cast<std::size_t>(channels));
  std::uint8_t* dst = reinterpret_cast<std::uint8_t*>(out.data() + at);
  const int got = swr_convert(swr, &dst, room, in, inFrames);
  if (got < 0) return false;
  out.resize(at + static_cast<std::size_t>(got) * static_cast<std::size_t>(channels));
  return true;
}

}  // namespace

std::optional<AudioBuffer> AudioFile::read(const std::string& path, int rate, std::string& error) {
  // The library's own chatter stays off standard error; failures come back in `error`.
  av_log_set_level(AV_LOG_FATAL);
  AVFormatContext* raw = nullptr;
  int rc = avformat_open_input(&raw, path.c_str(), nullptr, nullptr);
  if (rc < 0) {
    error = avError(rc);
    return std::nullopt;
  }
  // Ownership starts only here, because avformat_open_input frees the context itself when it
  // fails.
  std::unique_ptr<AVFormatContext, FormatClose> fmt(raw);
  if ((rc = avformat_find_stream_info(fmt.get(), nullptr)) < 0) {
    error = avError(rc);
    return std::nullopt;
  }
  const AVCodec* codec = nullptr;
  const int si = av_find_best_stream(fmt.get(), AVMEDIA_TYPE_AUDIO, -1, -1, &codec, 0);
  if (si < 0 || !codec) {
    error = "no audio stream";
    return std::nullopt;
  }
  const AVStream* st = fmt->streams[si];
  std::unique_ptr<AVCodecContext, CodecFree> cc(avcodec_alloc_context3(codec));
  if (!cc || avcodec_parameters_to_context(cc.get(), st->codecpar) < 0) {
    error = "cannot set up the decoder";
    return std::nullopt;
  }
  if ((rc = avcodec_open2(cc.get(), codec, nullptr)) < 0) {
    error = avError(rc);
    return std::nullopt;
  }
  const int channels = cc->ch_layout.nb_channels, srcRate = cc->sample_rate;
  // The limits also bound the sizes below: 600 s at 384,000 Hz with 8 channels is 1,843,200,000
  // samples.
  if (channels < 1 || channels > 8 || srcRate < 1000 || srcRate > 384000 || rate < 1000 || rate > 384000) {
    error = "unsupported channel count or sample rate";
    return std::nullopt;
  }
  Layout layout;
  if (cc->ch_layout.order == AV_CHANNEL_ORDER_UNSPEC)
    av_channel_layout_default(&layout.l, channels);
  else if (av_channel_layout_copy(&layout.l, &cc->ch_layout) < 0) {
    error = "bad channel layout";
    return std::nullopt;
  }
  SwrContext* sraw = nullptr;
  // Layout and rate are the same on both sides, so this converter changes only the sample format,
  // planar or integer, to interleaved float.
  rc = swr_alloc_set_opts2(&sraw, &layout.l, AV_SAMPLE_FMT_FLT, srcRate, &layout.l, cc->sample_fmt, srcRate,
                           0, nullptr);
  SwrPtr swr(sraw);
  if (rc < 0 || !swr || (rc = swr_init(swr.get())) < 0) {
    error = "cannot convert the samples: " + avError(rc);
    return std::nullopt;
  }

  const std::size_t maxSamples = static_cast<std::size_t>(kMaxSeconds * srcRate) * channels;
  AudioBuffer buf;
  buf.channels = channels;
  buf.rate = srcRate;
  std::unique_ptr<AVPacket, PacketFree> pkt(av_packet_alloc());
  std::unique_ptr<AVFrame, FrameFree> frame(av_frame_alloc());
  bool ok = pkt && frame, draining = false, done = false;
  while (ok && !done) {
    if (!draining) {
      rc = av_read_frame(fmt.get(), pkt.get());
      if (rc < 0) {
        draining = true;
        // A null packet tells the decoder that no input follows, so it hands out the frames it
        // still holds.
        rc = avcodec_send_packet(cc.get(), nullptr);
      } else {
        // Packets of other streams count as success and are unreferenced like the rest.
        rc = pkt->stream_index == si ? avcodec_send_packet(cc.get(), pkt.get()) : 0;
        av_packet_unref(pkt.get());
      }
      // A damaged packet is an error of the file, not something to skip silently.
      if (rc < 0 && rc != AVERROR_EOF) {
        error = "damaged audio: " + avError(rc);
        ok = false;
        break;
      }
    }
    // Takes out every ready frame before the next packet is sent, so the decoder has room for it.
    for (;;) {
      rc = avcodec_receive_frame(cc.get(), frame.get());
      if (rc == AVERROR(EAGAIN)) {
        done = draining;  // nothing more will come once the decoder is drained
        break;
      }
      if (rc == AVERROR_EOF) {
        done = true;
        break;
      }
      if (rc < 0) {
        error = "damaged audio: " + avError(rc);
        ok = false;
        break;
      }
      ok = convert(swr.get(), const_cast<const std::uint8_t**>(frame->extended_data), frame->nb_samples,
                   channels, buf.samples);
      av_frame_unref(frame.get());
      // Checked after each frame, so an overlong file is given up early; at 48,000 Hz in stereo
      // the limit is 57,600,000 samples.
      if (ok && buf.samples.size() > maxSamples) {
        error = "longer than the longest sound kept in memory";
        ok = false;
      }
      if (!ok) break;
    }
  }
  if (ok) ok = convert(swr.get(), nullptr, 0, channels, buf.samples);
  if (!ok) {
    if (error.empty()) error = "cannot decode";
    return std::nullopt;
  }

  // The last frame's padding: cut to the stream's own duration when it states one.
  std::int64_t want = -1;
  // A stream counts its duration in its own time base, the container in units of 1/AV_TIME_BASE
  // second; both become frames at the file's rate.
  if (st->duration != AV_NOPTS_VALUE && st->duration > 0)
    want = av_rescale_q(st->duration, st->time_base, AVRational{1, srcRate});
  else if (fmt->duration != AV_NOPTS_VALUE && fmt->duration > 0)
    want = av_rescale_q(fmt->duration, AVRational{1, AV_TIME_BASE}, AVRational{1, srcRate});
  // Only shortens: ten seconds at 44,100 Hz are 441,000 frames, but 431 decoded frames of 1,024
  // samples make 441,344, so 344 go. A longer stated duration changes nothing.
  if (want >= 0 && static_cast<std::size_t>(want) < buf.frames())
    buf.samples.resize(static_cast<std::size_t>(want) * static_cast<std::size_t>(channels));

  if (srcRate != rate && buf.frames() > 0) {
    SwrContext* rraw = nullptr;
    rc = swr_alloc_set_opts2(&rraw, &layout.l, AV_SAMPLE_FMT_FLT, rate, &layout.l, AV_SAMPLE_FMT_FLT, srcRate,
                             0, nullptr);
    SwrPtr rs(rraw);
    if (rc < 0 || !rs || swr_init(rs.get()) < 0) {
      error = "cannot resample";
      return std::nullopt;
    }
    const auto frames = static_cast<std::int64_t>(buf.frames());
    const std::int64_t outFrames = av_rescale_rnd(frames, rate, srcRate, AV_ROUND_NEAR_INF);
    AudioBuffer res;
    res.channels = channels;
    res.rate = rate;
    const std::uint8_t* in = reinterpret_cast<const std::uint8_t*>(buf.samples.data());
    ok = convert(rs.get(), &in, static_cast<int>(frames), channels, res.samples) &&
         convert(rs.get(), nullptr, 0, channels, res.samples);
    if (!ok) {
      error = "cannot resample";
      return std::nullopt;
    }
    // The resampler may give slightly more or fewer frames than the rates imply, so the result is
    // cut or padded with silence to the exact length: 480,000 frames at 48,000 Hz become 441,000
    // at 44,100 Hz.
    res.samples.resize(static_cast<std::size_t>(outFrames) * static_cast<std::size_t>(channels), 0.0f);
    buf = std::move(res);
  }
  return buf;
}

}  // namespace velm
