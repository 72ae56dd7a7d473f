// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Integrated loudness after ITU-R BS.1770 (LUFS): each channel K-weighted (a high shelf of +4 dB above about
// 1.7 kHz, then a high pass at 38 Hz, designed for the rate at hand), mean squares over blocks of 400 ms
// every 100 ms, summed over the channels (left and right weigh 1), the blocks below -70 LUFS left out, and
// then those more than 10 LU below the mean of the rest.

#include <cmath>
#include <cstddef>
#include <vector>

namespace loudness {

class KWeighting {
  public:
    explicit KWeighting(double rate) {
        constexpr double kPi = 3.14159265358979323846;
        // The shelf.
        double k = std::tan(kPi * 1681.974450955533 / rate);
        double q = 0.7071752369554196;
        const double vh = std::pow(10.0, 3.999843853973347 / 20.0);
        const double vb = std::pow(vh, 0.4996667741545416);
        double a0 = 1.0 + k / q + k * k;
        shelf_ = {(vh + vb * k / q + k * k) / a0, 2.0 * (k * k - vh) / a0, (vh - vb * k / q + k * k) / a0,
                  2.0 * (k * k - 1.0) / a0, (1.0 - k / q + k * k) / a0};
        // The high pass.
        k = std::tan(kPi * 38.13547087602444 / rate);
        q = 0.5003270373238773;
        a0 = 1.0 + k / q + k * k;
        pass_ = {1.0, -2.0, 1.0, 2.0 * (k * k - 1.0) / a0, (1.0 - k / q + k * k) / a0};
    }

    double Run(double x) { return pass_.Run(shelf_.Run(x)); }

  private:
    struct Biquad {
        double b0, b1, b2, a1, a2;
        double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
        double Run(double x) {
            const double y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
            x2 = x1;
            x1 = x;
            y2 = y1;
            y1 = y;
            return y;
        }
    };
    Biquad shelf_{};
    Biquad pass_{};
};

// The channels' samples (full scale 1.0), all of one length; a result of -70 or below when all is silence.
inline double Integrated(const std::vector<std::vector<double>>& channels, double rate) {
    if (channels.empty()) {
        return -100;
    }
    const std::size_t frames = channels.front().size();
    const std::size_t hop = static_cast<std::size_t>(rate / 10);
    // Mean squares of the weighted channels, summed over them, per 100 ms step.
    std::vector<double> steps(frames / hop, 0.0);
    for (const std::vector<double>& channel : channels) {
        KWeighting weighting(rate);
        for (std::size_t i = 0; i < steps.size() * hop; ++i) {
            const double z = weighting.Run(channel[i]);
            steps[i / hop] += z * z / static_cast<double>(hop);
        }
    }
    std::vector<double> blocks; // mean square of each 400 ms block
    for (std::size_t b = 0; b + 4 <= steps.size(); ++b) {
        blocks.push_back((steps[b] + steps[b + 1] + steps[b + 2] + steps[b + 3]) / 4);
    }
    const auto lufs = [](double power) { return -0.691 + 10 * std::log10(power); };
    const auto gatedMean = [&](double gate) {
        double sum = 0;
        int count = 0;
        for (double power : blocks) {
            if (power > 0 && lufs(power) > gate) {
                sum += power;
                ++count;
            }
        }
        return count > 0 ? sum / count : 0.0;
    };
    const double absolute = gatedMean(-70);
    if (absolute <= 0) {
        return -100;
    }
    const double relative = gatedMean(lufs(absolute) - 10);
    return lufs(relative);
}

} // namespace loudness
