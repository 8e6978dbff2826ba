*************************************************************************************
* ASIGNATURA: Sistemas Digitales     CUATRIM.:  Segundo         OZR                 *
* TÍTULO: Practica 3          EJERCICIO: 2                                          *
* AUTOR: Maria de las Mercedes Fernandez Ortega R          NP: 481      GRUPO:      *
* AUTOR: Alumna Dos                                        NP: 97       GRUPO: B2   *
* FECHA: 14/03/2024         PROFESOR: Docente                                       *
*************************************************************************************