// Draws loudness, onsets and cut close-ups of a track into a PNG.
#include "tests/music/track_plot.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "tests/support/png_writer.h"

namespace music_testing {

namespace {

struct Rgb {
  uint8_t r, g, b;
};

// A plain RGB canvas.
class Canvas {
 public:
  Canvas(int width, int height) : width_(width), height_(height), rgb_(size_t(width) * height * 3, 12) {}
  // Sets one pixel, ignoring those outside.
  void set(int x, int y, Rgb c) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    uint8_t* p = &rgb_[(size_t(y) * width_ + x) * 3];
    p[0] = c.r, p[1] = c.g, p[2] = c.b;
  }
  // A vertical line from y0 to y1 inclusive.
  void column(int x, int y0, int y1, Rgb c) {
    for (int y = std::min(y0, y1); y <= std::max(y0, y1); ++y) set(x, y, c);
  }
  int width() const { return width_; }
  int height() const { return height_; }
  const std::vector<uint8_t>& rgb() const { return rgb_; }

 private:
  int width_, height_;
  std::vector<uint8_t> rgb_;
};

constexpr Rgb kCut{230, 40, 40}, kBar{70, 70, 70}, kBeat{35, 45, 90}, kLoud{90, 220, 120}, kOnset{240, 200, 60},
    kWave{150, 180, 255};

// Mean square of frames [first, last) over all channels.
double energy(const DecodedTrack& t, size_t first, size_t last) {
  double sum = 0.0;
  for (size_t i = first * t.channels; i < last * t.channels && i < t.samples.size(); ++i) sum += double(t.samples[i]) * t.samples[i];
  return last > first ? sum / double((last - first) * t.channels) : 0.0;
}

// Grid lines for bars and beats and the cut lines over a time span drawn at x = (time - start) * scale.
void grid(Canvas& c, int top, int height, double start, double end, double scale, double beat, const std::vector<double>& cuts,
          bool beats) {
  for (int n = int(std::ceil(start / beat)); n * beat < end; ++n) {
    if (n % 4 == 0 || beats) c.column(int((n * beat - start) * scale), top, top + height - 1, n % 4 == 0 ? kBar : kBeat);
  }
  for (double cut : cuts) {
    if (cut >= start && cut < end) c.column(int((cut - start) * scale), top, top + height - 1, kCut);
  }
}

// A spectrogram with a logarithmic frequency axis (30 Hz at the bottom, 16 kHz at the top).
void spectrogram(Canvas& c, const DecodedTrack& t, int top, int height, double scale) {
  constexpr size_t kSize = 2048;
  const size_t frames = t.samples.size() / t.channels;
  std::vector<std::complex<double>> a(kSize);
  for (int x = 0; double(x) / scale < t.seconds(); ++x) {
    const size_t centre = size_t(double(x) / scale * t.rate);
    for (size_t i = 0; i < kSize; ++i) {
      const size_t f = centre + i >= kSize / 2 ? centre + i - kSize / 2 : frames;
      const double w = 0.5 - 0.5 * std::cos(2.0 * 3.141592653589793 * double(i) / kSize);
      a[i] = f < frames ? w * 0.5 * (t.samples[f * t.channels] + t.samples[f * t.channels + 1]) : 0.0;
    }
    fft(a);
    for (int y = 0; y < height; ++y) {
      const double lo = 30.0 * std::pow(16000.0 / 30.0, double(y) / height);
      const double hi = 30.0 * std::pow(16000.0 / 30.0, double(y + 1) / height);
      size_t b0 = size_t(lo * kSize / t.rate), b1 = std::max(b0 + 1, size_t(hi * kSize / t.rate));
      double power = 0.0;
      for (size_t b = b0; b < b1; ++b) power = std::max(power, std::norm(a[b]));
      const double db = 10.0 * std::log10(power + 1e-12);  // about 54 dB for a full-scale sine
      const double v = std::clamp((db - 5.0) / 55.0, 0.0, 1.0);
      c.set(x, top + height - 1 - y, {uint8_t(255 * std::min(1.0, 2 * v)), uint8_t(255 * std::max(0.0, 2 * v - 1)), uint8_t(90 * v)});
    }
  }
}

}  // namespace

// Overview rows first, then one close-up per cut and one of the fade.
bool plotTrack(const DecodedTrack& track, const std::vector<double>& cuts, double beatSeconds, const std::string& path) {
  constexpr double kOverviewScale = 10.0;  // pixels per second
  constexpr int kLoudHeight = 200, kOnsetHeight = 120, kPanelHeight = 110, kGap = 10;
  constexpr double kPanelSpan = 2.5, kPanelScale = 360.0;
  std::vector<double> panels = cuts;
  panels.push_back(184.0);  // the fade
  const int width = std::max(int(track.seconds() * kOverviewScale) + 1, int(2 * kPanelSpan * kPanelScale));
  constexpr int kSpectrumHeight = 160;
  const int height = kLoudHeight + kOnsetHeight + int(panels.size()) * (kPanelHeight + kGap) + 3 * kGap + kSpectrumHeight;
  Canvas c(width, height);
  const size_t frames = track.samples.size() / std::max(1, track.channels);

  // Loudness in dB (−3 at the top, −45 at the bottom), one column per 0.1 s.
  grid(c, 0, kLoudHeight, 0, track.seconds(), kOverviewScale, beatSeconds, cuts, false);
  const size_t perColumn = size_t(track.rate / kOverviewScale);
  for (int x = 0; size_t(x) * perColumn < frames; ++x) {
    const double db = 10.0 * std::log10(energy(track, x * perColumn, (x + 1) * perColumn) + 1e-12);
    c.column(x, kLoudHeight - 1, std::clamp(int((-db - 3.0) / 42.0 * kLoudHeight), 0, kLoudHeight - 1), kLoud);
  }

  // Onsets: the rise in energy of 10 ms frames, the largest rise per column.
  const int top = kLoudHeight + kGap;
  grid(c, top, kOnsetHeight, 0, track.seconds(), kOverviewScale, beatSeconds, cuts, false);
  const size_t hop = size_t(track.rate / 100);
  std::vector<double> rise(frames / hop + 1, 0.0);
  double previous = -120.0;
  for (size_t h = 0; h + 1 < rise.size(); ++h) {
    const double db = 10.0 * std::log10(energy(track, h * hop, (h + 1) * hop) + 1e-12);
    rise[h] = std::max(0.0, db - previous);
    previous = db;
  }
  for (int x = 0; size_t(x) * perColumn < frames; ++x) {
    double best = 0.0;
    for (size_t h = x * perColumn / hop; h < (x + 1) * perColumn / hop && h < rise.size(); ++h) best = std::max(best, rise[h]);
    c.column(x, top + kOnsetHeight - 1, top + kOnsetHeight - 1 - int(std::min(best, 24.0) / 24.0 * (kOnsetHeight - 1)), kOnset);
  }

  spectrogram(c, track, kLoudHeight + kOnsetHeight + 2 * kGap, kSpectrumHeight, kOverviewScale);

  // Close-ups: the waveform's extent per column around each cut, with every beat marked.
  for (size_t p = 0; p < panels.size(); ++p) {
    const int y0 = kLoudHeight + kOnsetHeight + kSpectrumHeight + 3 * kGap + int(p) * (kPanelHeight + kGap);
    const double start = panels[p] - kPanelSpan;
    grid(c, y0, kPanelHeight, start, panels[p] + kPanelSpan, kPanelScale, beatSeconds, cuts, true);
    const double perPixel = track.rate / kPanelScale;
    for (int x = 0; x < int(2 * kPanelSpan * kPanelScale); ++x) {
      const double t0 = start * track.rate + x * perPixel;
      if (t0 < 0) continue;
      float lo = 0, hi = 0;
      for (size_t f = size_t(t0); f < size_t(t0 + perPixel) && f < frames; ++f) {
        const float v = track.samples[f * track.channels];
        lo = std::min(lo, v), hi = std::max(hi, v);
      }
      const int mid = y0 + kPanelHeight / 2;
      c.column(x, mid - int(hi * kPanelHeight / 2), mid - int(lo * kPanelHeight / 2), kWave);
    }
  }
  return testing_support::writePng(path, c.width(), c.height(), c.rgb());
}

}  // namespace music_testing
