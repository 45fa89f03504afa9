/*
 * Scales an RGBA picture down by area averaging, one source row at a time, so the source need not
 * be in memory whole. Fit chooses the size, and the constructor works out through Spans how source
 * columns and rows fall on target ones. AddRow, called from top to bottom, adds each row into two
 * running target rows, and FlushRow turns a finished one into pixels. Take writes out what is
 * pending and gives the picture away, so it comes last and once.
 */
#include "engine/http/PictureShrinker.h"

#include <algorithm>
#include <cmath>
#include <cstring>

void PictureShrinker::Fit(int width, int height, PictureBox box, int& fittedWidth, int& fittedHeight) {
    fittedWidth = width;
    fittedHeight = height;
    // A box side of zero or less sets no limit, and a picture that fits is not enlarged.
    const bool wide = box.width > 0 && width > box.width;
    const bool tall = box.height > 0 && height > box.height;
    if (!wide && !tall) {
        return;
    }
    const auto w = static_cast<long long>(width);
    const auto h = static_cast<long long>(height);
    // The side that overflows its box by the larger factor decides; the other keeps the aspect, rounded.
    const bool byWidth = wide && (!tall || w * box.height >= h * box.width);
    // For 1000x500 in a 200x200 box, 1000 * 200 is at least 500 * 200, so the width becomes 200
    // and the height (500 * 200 + 500) / 1000 = 100.
    if (byWidth) {
        fittedWidth = box.width;
        fittedHeight = static_cast<int>((h * box.width + w / 2) / w);
    } else {
        fittedHeight = box.height;
        fittedWidth = static_cast<int>((w * box.height + h / 2) / h);
    }
    // A 1000x1 picture fitted to a width of 10 would round to a height of 0; the clamp keeps it at
    // 1.
    fittedWidth = std::clamp(fittedWidth, 1, width);
    fittedHeight = std::clamp(fittedHeight, 1, height);
}

// Shrinking 3 pixels to 2 gives pixel 0 wholly to target 0, splits pixel 1 in halves (boundary 3,
// start 2, so 1 / 2) and gives pixel 2 wholly to target 1. The source must not be smaller than the
// target.
std::vector<PictureShrinker::Span> PictureShrinker::Spans(int source, int target) {
    // Source pixel i covers [i*target, (i+1)*target) and target pixel b covers [b*source, (b+1)*source)
    // in the same units; with target <= source a source pixel meets one or two target pixels.
    std::vector<Span> spans(static_cast<std::size_t>(source));
    for (int i = 0; i < source; ++i) {
        const long long start = static_cast<long long>(i) * target;
        const long long first = start / source;
        const long long boundary = (first + 1) * source;
        Span& span = spans[static_cast<std::size_t>(i)];
        span.first = static_cast<int>(first);
        span.firstWeight = start + target <= boundary
                               ? 1.0f
                               : static_cast<float>(boundary - start) / static_cast<float>(target);
    }
    return spans;
}

PictureShrinker::PictureShrinker(int sourceWidth, int sourceHeight, int targetWidth, int targetHeight)
    : m_sourceWidth(sourceWidth), m_sourceHeight(sourceHeight), m_out(targetWidth, targetHeight),
      m_copy(targetWidth == sourceWidth && targetHeight == sourceHeight) {
    // At equal sizes rows are copied as they come, so no spans or sums are needed and the pixels
    // stay exact.
    if (m_copy) {
        return;
    }
    m_columns = Spans(sourceWidth, targetWidth);
    m_rows = Spans(sourceHeight, targetHeight);
    const std::size_t rowFloats = static_cast<std::size_t>(targetWidth) * 4;
    m_rowSums.assign(rowFloats, 0.0f);
    m_sums[0].assign(rowFloats, 0.0f);
    m_sums[1].assign(rowFloats, 0.0f);
}

void PictureShrinker::AddRow(const std::uint8_t* rgba) {
    if (m_rowsAdded >= m_sourceHeight) {
        return;
    }
    const int y = m_rowsAdded++;
    if (m_copy) {
        std::memcpy(m_out.Pixel(0, y), rgba, static_cast<std::size_t>(m_sourceWidth) * 4);
        return;
    }
    std::fill(m_rowSums.begin(), m_rowSums.end(), 0.0f);
    for (int x = 0; x < m_sourceWidth; ++x) {
        const std::uint8_t* p = rgba + static_cast<std::size_t>(x) * 4;
        // Colours are weighted by alpha so that the hidden colour of transparent pixels does not
        // bleed into their neighbours.
        const float alpha = p[3];
        const float premultiplied[4] = {static_cast<float>(p[0]) * alpha, static_cast<float>(p[1]) * alpha,
                                        static_cast<float>(p[2]) * alpha, alpha};
        const Span& span = m_columns[static_cast<std::size_t>(x)];
        float* first = &m_rowSums[static_cast<std::size_t>(span.first) * 4];
        for (int c = 0; c < 4; ++c) {
            first[c] += premultiplied[c] * span.firstWeight;
        }
        // The last source pixel ends exactly on the last target boundary and has weight 1, so the
        // write to the next pixel stays inside the row.
        if (span.firstWeight < 1.0f) {
            const float rest = 1.0f - span.firstWeight;
            for (int c = 0; c < 4; ++c) {
                first[4 + c] += premultiplied[c] * rest;
            }
        }
    }
    const Span& span = m_rows[static_cast<std::size_t>(y)];
    // Once a source row starts in a later target row, the current one is complete: it is written,
    // the partly filled next one takes its place, and a cleared buffer follows.
    while (span.first > m_sumRow) {
        FlushRow(m_sumRow);
        std::swap(m_sums[0], m_sums[1]);
        std::fill(m_sums[1].begin(), m_sums[1].end(), 0.0f);
        ++m_sumRow;
    }
    const float rest = 1.0f - span.firstWeight;
    for (std::size_t i = 0; i < m_rowSums.size(); ++i) {
        m_sums[0][i] += m_rowSums[i] * span.firstWeight;
        m_sums[1][i] += m_rowSums[i] * rest;
    }
}

void PictureShrinker::FlushRow(int targetRow) {
    if (targetRow >= m_out.height) {
        return;
    }
    // Each target pixel gathered (source / target) source pixels in each direction.
    const float share = (static_cast<float>(m_out.width) / static_cast<float>(m_sourceWidth)) *
                        (static_cast<float>(m_out.height) / static_cast<float>(m_sourceHeight));
    const std::vector<float>& sums = m_sums[0];
    for (int x = 0; x < m_out.width; ++x) {
        const float* s = &sums[static_cast<std::size_t>(x) * 4];
        std::uint8_t* p = m_out.Pixel(x, targetRow);
        // Colour and alpha sums carry the same weights, so dividing one by the other restores the
        // colour and only alpha needs the share. An opaque red of 200 averaged with a transparent
        // pixel stays 200, with alpha 127.5 rounded to 128.
        const float alpha = s[3];
        for (int c = 0; c < 3; ++c) {
            const float value = alpha > 0.0f ? s[c] / alpha : 0.0f;
            p[c] = static_cast<std::uint8_t>(std::clamp(std::lround(value), 0L, 255L));
        }
        p[3] = static_cast<std::uint8_t>(std::clamp(std::lround(alpha * share), 0L, 255L));
    }
}

Picture PictureShrinker::Take() {
    if (!m_copy) {
        FlushRow(m_sumRow);
        std::swap(m_sums[0], m_sums[1]);
        // After a full set of rows this lies below the picture and FlushRow ignores it; it matters
        // only when fewer rows came.
        FlushRow(m_sumRow + 1);
        m_sumRow += 2;
    }
    return std::move(m_out);
}
