#pragma once

#include "caracteristicas.h"
#include "rutaprograma.h"

#include <QMainWindow>
#include <QPointer>

#include <array>
#include <functional>
#include <memory>
#include <optional>

class EscuchaDeCopias;
class Form2;
class InstanciaUnica;
class ListaEspecies;
class QComboBox;
class QLabel;
class QPushButton;

// The exit status of a start that the start-up checks refused.
inline constexpr int kSalidaArranqueRechazado = 1;

// The main window: six drop-downs for the answers, "Determinar", the summary
// and the result list, and the About box in the menu bar.
class Form1 : public QMainWindow
{
    Q_OBJECT

public:
    // The program folder is asked afresh whenever a file is opened; tests
    // hand in a folder of their own.
    using FuenteCarpeta = std::function<QString()>;

    explicit Form1(FuenteCarpeta carpetaPrograma = RutaPrograma, QWidget *padre = nullptr);
    ~Form1() override;

    // The start-up checks, run once before the window is first shown: refuse
    // a second copy, centre and colour the window, check the code file.
    // Gives the exit status to end the program with, at once and without
    // showing the window, when a check refused the start.
    std::optional<int> Form1_Load();

    // Whether the file of that bare name in the program folder can be opened
    // for reading. When it cannot, the user has been told so.
    bool VerificarFichero(const QString &sNombreFichero);

private slots:
    void Command1_Click();
    void about_Click();
    // The user chose a species in List1 (a click, or the arrow keys); the
    // program filling or clearing the list does not call it.
    void List1_Click();
    // A second copy, refused, asked for this program's window: the one the
    // user has, the picture window while it is open, comes forward.
    void mostrarALaOtraCopia();

private:
    void crearControles();
    void colocarControles();
    void ordenarFoco();
    TextosMostrados textosMostrados() const;
    void avisarFicheroAusente(QWidget *padre, const QString &sNombreFichero);

    FuenteCarpeta m_carpetaPrograma;
    std::unique_ptr<InstanciaUnica> m_instancia;
    EscuchaDeCopias *m_escucha = nullptr;
    QPointer<Form2> m_form2;
    QWidget *m_areaCliente = nullptr;
    // Indexed by the characteristic's position in the Patron, less one.
    std::array<QComboBox *, kNumCaracteristicas> m_combos{};
    QPushButton *Command1 = nullptr;
    QLabel *Label5 = nullptr;
    ListaEspecies *List1 = nullptr;
};
