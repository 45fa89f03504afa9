#pragma once

#include "platform/Picture.h"
#include "platform/PictureBox.h"

#include <cstdint>
#include <vector>

// Scales a picture down while it is being decoded: the decoder hands over its rows top to bottom, one
// at a time, and only the scaled picture and two rows of sums are ever held, however large the source.
// The filter is an exact area average (every source pixel counts by the share of each target pixel it
// covers) on premultiplied alpha, so transparent pixels lend no colour to their neighbours. A target of
// the source's own size copies the rows unchanged.
class PictureShrinker {
public:
    // The size of a `width` x `height` picture fitted into `box`, keeping its aspect: never larger than
    // the picture and at least 1x1. The sizes must be positive.
    static void Fit(int width, int height, PictureBox box, int& fittedWidth, int& fittedHeight);

    // Target sizes from 1 up to the source's; the source sizes must be positive.
    PictureShrinker(int sourceWidth, int sourceHeight, int targetWidth, int targetHeight);

    // The next source row: sourceWidth RGBA pixels. Rows past the last are ignored.
    void AddRow(const std::uint8_t* rgba);
    int rowsAdded() const { return m_rowsAdded; }
    // The scaled picture, once every source row has been added; the shrinker is spent afterwards.
    Picture Take();

private:
    struct Span {
        int first = 0;         // the first target column or row the source one covers
        float firstWeight = 0; // its share there; the rest goes to first + 1
    };
    static std::vector<Span> Spans(int source, int target);
    void FlushRow(int targetRow);

    int m_sourceWidth;
    int m_sourceHeight;
    Picture m_out;
    bool m_copy;
    std::vector<Span> m_columns;
    std::vector<Span> m_rows;
    std::vector<float> m_rowSums; // one source row, reduced to the target width, premultiplied
    std::vector<float> m_sums[2]; // target rows m_sumRow and m_sumRow + 1
    int m_sumRow = 0;
    int m_rowsAdded = 0;
};
