#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>
#include <QtGlobal>

// The longest time between two ticks of a 5 ms timer: how long the window
// could not answer the user.
class Vigia : public QObject
{
public:
    Vigia()
    {
        m_reloj.start();
        m_temporizador.setInterval(5);
        connect(&m_temporizador, &QTimer::timeout, this, [this] {
            m_peor = qMax(m_peor, m_reloj.restart());
        });
        m_temporizador.start();
    }
    void reiniciar()
    {
        m_peor = 0;
        m_reloj.restart();
    }
    qint64 peorMs() const { return m_peor; }

private:
    QElapsedTimer m_reloj;
    QTimer m_temporizador;
    qint64 m_peor = 0;
};
