/*
 * Holds the packaged files and hands out a new byte buffer for each lookup. A file is stored
 * either as plain bytes, moved in by the map constructor, or as a brotli stream borrowed without a
 * copy by the span constructor. get finds the key and copies plain bytes out. For a stored stream,
 * it decodes through decode_brotli, which reports Damaged when the stream fails to decode, ends
 * early or is followed by extra bytes.
 */
#include "shell/asset_table.hpp"

#include <brotli/decode.h>

#include <memory>
#include <new>

namespace velmorant::shell {

namespace {

using Decoder = std::unique_ptr<BrotliDecoderState, decltype(&BrotliDecoderDestroyInstance)>;

// The content of one complete brotli stream; damaged if the stream is
// corrupt, cut short or followed by other bytes.
AssetBytes decode_brotli(std::span<const std::uint8_t> stream) {
    Decoder decoder(BrotliDecoderCreateInstance(nullptr, nullptr, nullptr),
                    &BrotliDecoderDestroyInstance);
    // A null instance means the decoder could not be set up, so it is raised as an allocation
    // failure rather than reported as a damaged asset.
    if (!decoder) {
        throw std::bad_alloc();
    }
    std::vector<std::uint8_t> out;
    const std::uint8_t* next_in = stream.data();
    std::size_t available_in = stream.size();
    BrotliDecoderResult result;
    // Repeats only while the decoder still has input left to process once its pending output is
    // taken; any other result ends decoding.
    do {
        // Zero output space with null pointers makes the decoder keep its output internally, and
        // the loop below drains it chunk by chunk.
        std::size_t available_out = 0;
        result = BrotliDecoderDecompressStream(decoder.get(), &available_in, &next_in,
                                               &available_out, nullptr, nullptr);
        while (BrotliDecoderHasMoreOutput(decoder.get())) {
            std::size_t produced = 0;
            const std::uint8_t* chunk = BrotliDecoderTakeOutput(decoder.get(), &produced);
            out.insert(out.end(), chunk, chunk + produced);
        }
    } while (result == BROTLI_DECODER_RESULT_NEEDS_MORE_OUTPUT);
    // NEEDS_MORE_INPUT here means the stream was cut short, and input left after SUCCESS means
    // bytes follow the stream; both count as damage.
    if (result != BROTLI_DECODER_RESULT_SUCCESS || available_in != 0) {
        return Failure{AssetError::Damaged};
    }
    return out;
}

}  // namespace

AssetTable::AssetTable(std::map<std::string, std::vector<std::uint8_t>, std::less<>> files) {
    for (auto& [key, bytes] : files) {
        files_.emplace(key, std::move(bytes));
    }
}

AssetTable::AssetTable(std::span<const CompressedAsset> entries) {
    for (const CompressedAsset& entry : entries) {
        // std::map::emplace keeps the first entry for a repeated key, so a later entry with the
        // same key is ignored.
        files_.emplace(entry.key, std::span<const std::uint8_t>(entry.data, entry.size));
    }
}

AssetBytes AssetTable::get(std::string_view key) const {
    auto it = files_.find(key);
    if (it == files_.end()) {
        return Failure{AssetError::Missing};
    }
    // Plain bytes are copied into the result, so the stored file never changes whatever the caller
    // does with it.
    if (const auto* plain = std::get_if<std::vector<std::uint8_t>>(&it->second)) {
        return *plain;
    }
    return decode_brotli(std::get<std::span<const std::uint8_t>>(it->second));
}

}  // namespace velmorant::shell
