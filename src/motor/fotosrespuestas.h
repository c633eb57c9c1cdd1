#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace motor {

// The pictures of the answers: an optional folder respuestas/ beside the code
// file, one JPEG per answer named by its question and code,
// respuestas/<question>-<code>.jpg ("3-1.jpg" is the second answer of
// question 3). A key without them works as one with them.

inline constexpr std::string_view kCarpetaRespuestas = "respuestas/";

// An answer that has a picture: its question, 1 to 6, and its code, the
// digit a record holds for it (0 for the first answer after "¿?").
struct RespuestaDeFoto {
    int pregunta = 0;
    int codigo = 0;
    bool operator==(const RespuestaDeFoto &) const = default;
};

// Whether the question has an answer with that code.
bool esRespuesta(int pregunta, int codigo);

// "<question>-<code>.jpg", the file name inside respuestas/; empty when the
// question has no such answer.
std::string ficheroFotoRespuesta(int pregunta, int codigo);

// "respuestas/<question>-<code>.jpg", relative to the program folder; empty
// when the question has no such answer.
std::string rutaRelativaFotoRespuesta(int pregunta, int codigo);

// The answer a file name inside respuestas/ stands for: exactly
// "<question>-<code>.jpg" in digits without leading zeros, naming an answer
// of the table. Any other name (another extension or case, a code out of
// range, "¿?"'s "*", a path) names none.
std::optional<RespuestaDeFoto> respuestaDeFichero(std::string_view fichero);

} // namespace motor
