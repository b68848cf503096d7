#pragma once

// Probabilities far below a double's range (2^-7000 and less) with a
// double's precision: m * 2^(kBand * band). Plain doubles behave the same on
// every build, where the long double that held them before does not.

#include <cstdint>

#include "generator/engine/portable_math.h"

namespace tarvolin {

class ScaledDouble {
public:
    ScaledDouble() = default;
    explicit ScaledDouble(double x) : m_(x) { Normalize(); }

    ScaledDouble& operator+=(const ScaledDouble& b)
    {
        if (b.m_ == 0) {
            return *this;
        }
        if (m_ == 0 || b.band_ > band_ + 2) {
            *this = b;
            return *this;
        }
        // A term more than two bands below is under 2^-kBand of the sum.
        if (b.band_ + 2 < band_) {
            return *this;
        }
        m_ = At(band_ > b.band_ ? band_ : b.band_) + b.At(band_ > b.band_ ? band_ : b.band_);
        band_ = band_ > b.band_ ? band_ : b.band_;
        Normalize();
        return *this;
    }

    friend ScaledDouble operator+(ScaledDouble a, const ScaledDouble& b) { return a += b; }

    // Times a factor of a double's range.
    ScaledDouble operator*(double factor) const
    {
        ScaledDouble r = *this;
        r.m_ *= factor;
        r.Normalize();
        return r;
    }

    ScaledDouble operator*(const ScaledDouble& b) const
    {
        ScaledDouble r;
        r.m_ = m_ * b.m_;
        r.band_ = band_ + b.band_;
        r.Normalize();
        return r;
    }

    bool IsZero() const { return m_ == 0; }
    bool Positive() const { return m_ > 0; }

    friend bool operator<(const ScaledDouble& a, const ScaledDouble& b)
    {
        const std::int32_t top = a.band_ > b.band_ ? a.band_ : b.band_;
        return a.At(top) < b.At(top);
    }

    ScaledDouble Negated() const
    {
        ScaledDouble r = *this;
        r.m_ = -r.m_;
        return r;
    }

    // log2 |this|.
    double Log2() const { return tarvolin::Log2(m_ < 0 ? -m_ : m_) + double{kBand} * band_; }

private:
    static constexpr int kBand = 480;

    // The value in units of band `band`'s scale, `band` at or above band_.
    double At(std::int32_t band) const
    {
        double x = m_;
        for (std::int32_t b = band_; b < band; ++b) {
            x *= PowerOfTwo(-kBand);
        }
        return x;
    }

    // Keeps |m_| within [2^-kBand, 2^kBand), moving whole bands into band_.
    void Normalize()
    {
        if (m_ == 0) {
            band_ = 0;
            return;
        }
        if (!(m_ - m_ == 0)) {
            return;  // not finite: no band holds it
        }
        while ((m_ < 0 ? -m_ : m_) >= PowerOfTwo(kBand)) {
            m_ *= PowerOfTwo(-kBand);
            ++band_;
        }
        while ((m_ < 0 ? -m_ : m_) < PowerOfTwo(-kBand)) {
            m_ *= PowerOfTwo(kBand);
            --band_;
        }
    }

    double m_ = 0;
    std::int32_t band_ = 0;
};

}  // namespace tarvolin
