// Just enough of a terminal to read what the terminal host writes: cursor moves, colours in
// every depth, the cursor's visibility, clearing, UTF-8 text, and pixel images (sixel, kitty
// and iTerm2 inline images), which are recorded where they start and not drawn.
#pragma once

#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <string_view>
#include <vector>

namespace support {

struct ModelTerminal {
  // An image as the terminal was sent it, with the cursor where it began.
  struct Image {
    std::string kind;  // "sixel", "kitty" or "iterm2"
    int row = 0;
    int column = 0;
    std::string body;  // what stands between the introducer and the terminator
  };

  int rows, columns;
  std::vector<std::u32string> text;
  // "fg/bg" as written: "default", an ANSI colour's SGR number ("93"), "256:n" or "r,g,b".
  std::vector<std::vector<std::string>> colours;
  std::vector<Image> images;
  int row = 0, column = 0;
  std::string fg = "default", bg = "default";
  bool underline = false;
  bool cursorShown = true;

  ModelTerminal(int r, int c)
      : rows(r),
        columns(c),
        text(static_cast<std::size_t>(r), std::u32string(static_cast<std::size_t>(c), U' ')),
        colours(static_cast<std::size_t>(r),
                std::vector<std::string>(static_cast<std::size_t>(c), "default/default")) {}

  void Feed(std::string_view bytes) {
    for (std::size_t i = 0; i < bytes.size();) {
      if (bytes[i] == '\x1B' && i + 1 < bytes.size() && bytes[i + 1] != '[') {
        i = String(bytes, i);
        continue;
      }
      if (bytes[i] == '\x1B') {
        std::size_t end = i + 2;
        while (end < bytes.size() && !std::isalpha(static_cast<unsigned char>(bytes[end]))) ++end;
        if (end >= bytes.size()) {
          ADD_FAILURE() << "an unfinished control sequence";
          return;
        }
        Control(std::string(bytes.substr(i + 2, end - i - 2)), bytes[end]);
        i = end + 1;
        continue;
      }
      const auto lead = static_cast<unsigned char>(bytes[i]);
      if (lead < 0x20) {  // the bell and other controls draw nothing
        ++i;
        continue;
      }
      const std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
      char32_t c = length == 1 ? lead : lead & (0x7FU >> length);
      for (std::size_t k = 1; k < length && i + k < bytes.size(); ++k) {
        c = (c << 6) | (static_cast<unsigned char>(bytes[i + k]) & 0x3FU);
      }
      i += length;
      if (row < 0 || row >= rows || column < 0 || column >= columns) {
        ADD_FAILURE() << "a character outside the terminal at " << row << ", " << column;
        continue;
      }
      text[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)] = c;
      colours[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)] =
          fg + "/" + bg + (underline ? "/underlined" : "");
      if (column + 1 < columns) ++column;
    }
  }

  // An escape string (DCS, APC or OSC) starting at `at`; returns where the next byte is.
  std::size_t String(std::string_view bytes, std::size_t at) {
    const char kind = bytes[at + 1];
    const std::size_t bodyStart = at + 2;
    std::size_t end = bytes.find("\x1B\\", bodyStart);
    std::size_t next = end == std::string_view::npos ? bytes.size() : end + 2;
    if (kind == ']') {  // an OSC may also end with the bell
      const std::size_t bell = bytes.find('\a', bodyStart);
      if (bell != std::string_view::npos && (end == std::string_view::npos || bell < end)) {
        end = bell;
        next = bell + 1;
      }
    }
    if (end == std::string_view::npos) {
      ADD_FAILURE() << "an unfinished escape string";
      return bytes.size();
    }
    const std::string body(bytes.substr(bodyStart, end - bodyStart));
    if (kind == 'P') images.push_back({"sixel", row, column, body});
    if (kind == '_' && body.starts_with("G") && body.find("a=d") == std::string::npos) {
      images.push_back({"kitty", row, column, body});
    }
    if (kind == ']' && body.starts_with("1337;File="))
      images.push_back({"iterm2", row, column, body});
    return next;
  }

  void Control(const std::string& parameters, char final) {
    if (final == 'H') {
      const auto semicolon = parameters.find(';');
      row = std::stoi(parameters.substr(0, semicolon)) - 1;
      column = std::stoi(parameters.substr(semicolon + 1)) - 1;
    } else if (final == 'm') {
      Colours(parameters);
    } else if (parameters == "?25" && (final == 'h' || final == 'l')) {
      cursorShown = final == 'h';
    } else if (parameters == "2" && final == 'J') {
      for (auto& line : text) line.assign(static_cast<std::size_t>(columns), U' ');
      for (auto& line : colours) line.assign(static_cast<std::size_t>(columns), "default/default");
    }
  }

  void Colours(const std::string& parameters) {
    std::vector<std::string> parts;
    for (std::size_t start = 0;;) {
      const auto end = parameters.find(';', start);
      parts.push_back(parameters.substr(start, end - start));
      if (end == std::string::npos) break;
      start = end + 1;
    }
    for (std::size_t k = 0; k < parts.size(); ++k) {
      const int n = parts[k].empty() ? 0 : std::stoi(parts[k]);
      if (n == 0) {
        fg = bg = "default";
        underline = false;
      } else if (n == 4 || n == 24) {
        underline = n == 4;
      } else if ((n == 38 || n == 48) && k + 2 < parts.size() && parts[k + 1] == "5") {
        (n == 38 ? fg : bg) = "256:" + parts[k + 2];
        k += 2;
      } else if ((n == 38 || n == 48) && k + 4 < parts.size()) {
        (n == 38 ? fg : bg) = parts[k + 2] + "," + parts[k + 3] + "," + parts[k + 4];
        k += 4;
      } else if ((n >= 30 && n <= 37) || (n >= 90 && n <= 97)) {
        fg = parts[k];
      } else {
        bg = parts[k];
      }
    }
  }

  // The text of a row (0-based) from `column`, `length` cells long.
  std::u32string Text(int r, int c, int length) const {
    return text[static_cast<std::size_t>(r)].substr(static_cast<std::size_t>(c),
                                                    static_cast<std::size_t>(length));
  }
  const std::string& ColoursAt(int r, int c) const {
    return colours[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)];
  }
};

}  // namespace support
