**********************************************************************
* ASIGNATURA: Sistemas Digitales     CUATRIM.:  Segundo         OZR  *
* TÍTULO: Practica 3          EJERCICIO: 2                           *
* AUTOR: Alumno Uno                    NP: 481      GRUPO: A1        *
* AUTOR: Alumna Dos Apellidos          NP: 97       GRUPO: B2        *
* AUTOR: Tercero                       NP:      GRUPO: C3            *
* FECHA: 14/03/2024         PROFESOR: Docente                        *
**********************************************************************